// The input-to-player window: its lists, one change at the right entry, values outside
// the lists, and every way of closing, against g_config's PlayerAssign.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "input/DlgInputAssign.h"
#include "res/resource.h"
#include "tests/input/InputDialogFixture.h"

namespace {

using Players = std::array<int, CConfigData::kPlayerCount>;

constexpr Players kDefaultPlayers = {0, 1, 0, 1, 2, 3, 4, 5};

// Lists in PlayerAssign order: keyboard 1, keyboard 2, pads 1 to 6.
int PlayerList(int input) {
    return IDC_ASSIGN_KEYBOARD1 + input;
}

Players ConfigPlayers() {
    Players players;
    std::copy(std::begin(g_config.PlayerAssign), std::end(g_config.PlayerAssign), players.begin());
    return players;
}

void SetConfigPlayers(const Players& players) {
    std::copy(players.begin(), players.end(), g_config.PlayerAssign);
}

class InputAssignTest : public InputDialogTest {
  protected:
    void Step(const char* what, std::function<void(HWND)> action) {
        m_driver.WaitFor("window shown", [this] { return Shown(m_dlg.m_hWnd); })
            .Do(what, [this, action] { action(m_dlg.m_hWnd); });
    }
    INT_PTR Run(ClosePath close = ClosePath::OkCommand) { return RunClosedBy(m_dlg, close); }

    CDlgInputAssign m_dlg{nullptr};
};

TEST_F(InputAssignTest, ShowsTheDefaultsWithSixPlayersInEveryList) {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> items;
    Step("read", [&](HWND dlg) {
        for (int i = 0; i < CConfigData::kPlayerCount; ++i) {
            texts.push_back(ListText(dlg, PlayerList(i)));
            items.push_back(ListItems(dlg, PlayerList(i)));
        }
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(texts, (std::vector<std::string>{"PLAYER1", "PLAYER2", "PLAYER1", "PLAYER2",
                                               "PLAYER3", "PLAYER4", "PLAYER5", "PLAYER6"}));
    const std::vector<std::string> six = {"PLAYER1", "PLAYER2", "PLAYER3",
                                          "PLAYER4", "PLAYER5", "PLAYER6"};
    for (const auto& list : items)
        EXPECT_EQ(list, six);
    EXPECT_EQ(ConfigPlayers(), kDefaultPlayers);
}

TEST_F(InputAssignTest, OneChangeLandsAtItsEntry) {
    Step("pad 2: PLAYER3", [](HWND dlg) { Choose(dlg, IDC_ASSIGN_PAD2, 2); });
    EXPECT_EQ(Run(), IDOK);
    Players expected = kDefaultPlayers;
    expected[3] = 2;
    EXPECT_EQ(ConfigPlayers(), expected);
}

TEST_F(InputAssignTest, BothKeyboardsMayControlOnePlayer) {
    Step("keyboard 2: PLAYER1", [](HWND dlg) { Choose(dlg, IDC_ASSIGN_KEYBOARD2, 0); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(g_config.PlayerAssign[0], 0);
    EXPECT_EQ(g_config.PlayerAssign[1], 0);
}

TEST_F(InputAssignTest, ValuesOutsideTheListsAreKeptUnlessChosen) {
    Players start = kDefaultPlayers;
    start[0] = -1;
    start[7] = 6;
    start[5] = 9;
    SetConfigPlayers(start);
    std::vector<int> shown;
    Step("look, choose pad 4: PLAYER2", [&](HWND dlg) {
        for (int i : {0, 7, 5})
            shown.push_back(ListSelection(dlg, PlayerList(i)));
        Choose(dlg, IDC_ASSIGN_PAD4, 1);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(shown, (std::vector<int>{-1, -1, -1}));
    Players expected = start;
    expected[5] = 1;
    EXPECT_EQ(ConfigPlayers(), expected);
}

class InputAssignClose : public InputAssignTest,
                         public ::testing::WithParamInterface<ClosePathCase> {};

TEST_P(InputAssignClose, CommitsLikeOkAndReturnsIdOk) {
    Step("pad 2: PLAYER3, keyboard 2: PLAYER6", [](HWND dlg) {
        Choose(dlg, IDC_ASSIGN_PAD2, 2);
        Choose(dlg, IDC_ASSIGN_KEYBOARD2, 5);
    });
    EXPECT_EQ(Run(GetParam().path), IDOK);
    Players expected = kDefaultPlayers;
    expected[3] = 2;
    expected[1] = 5;
    EXPECT_EQ(ConfigPlayers(), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, InputAssignClose, ::testing::ValuesIn(kListDialogClosePaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
