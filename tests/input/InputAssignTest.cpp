// The input-to-player window: its lists, one change at the right entry, values outside
// the lists, and every way of closing, against g_config's PlayerAssign.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DlgInputAssign.h"
#include "res/resource.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/input/KeyWindowSteps.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/ResourceLanguage.h"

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
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::Player(3)) << "pad 2's, no other";
}

// A choice is the player's say on that input even when it is what the list showed.
TEST_F(InputAssignTest, AChoiceOfWhatTheListShowedIsStillThePlayers) {
    Step("pad 6: PLAYER6 again", [](HWND dlg) { Choose(dlg, IDC_ASSIGN_PAD6, 5); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(ConfigPlayers(), kDefaultPlayers);
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::Player(7));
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

// The top of the static that shows `text` (Shift-JIS), in the dialog's client coordinates.
LONG LabelTop(HWND dialog, const char* text) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (WindowTextSjis(child) != text)
            continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        POINT top = {rect.left, rect.top};
        ::ScreenToClient(dialog, &top);
        return top.y;
    }
    return -1;
}

// Pads 4 to 6 stand beside pads 1 to 3, their lists level with theirs: so are their labels.
TEST_F(InputAssignTest, LabelsBesideEachOtherAreLevelToThePixel) {
    const struct {
        const char* left;
        const char* right;
    } rows[] = {{"パッド1 :", "パッド4 :"}, {"パッド2 :", "パッド5 :"}, {"パッド3 :", "パッド6 :"}};
    std::vector<LONG> leftTops, rightTops;
    Step("read", [&](HWND dlg) {
        for (const auto& row : rows) {
            leftTops.push_back(LabelTop(dlg, row.left));
            rightTops.push_back(LabelTop(dlg, row.right));
        }
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(rightTops, leftTops);
    for (LONG top : leftTops)
        EXPECT_GE(top, 0) << "every label found";
}

TEST_F(InputAssignTest, InEnglishThePlayersArePlayer1ToPlayer6) {
    struct English {
        English() { CResourceLanguage::Use(CResourceLanguage::kEnglish); }
        ~English() { CResourceLanguage::Use(CResourceLanguage::kJapanese); }
    } english;
    std::vector<std::string> items, texts;
    std::string hint;
    Step("read", [&](HWND dlg) {
        items = ListItems(dlg, IDC_ASSIGN_PAD6);
        for (int i = 0; i < CConfigData::kPlayerCount; ++i)
            texts.push_back(ListText(dlg, PlayerList(i)));
        hint = ShownText(dlg, IDC_ASSIGN_HINT);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"Player 1", "Player 2", "Player 3", "Player 4",
                                               "Player 5", "Player 6"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Player 1", "Player 2", "Player 1", "Player 2",
                                               "Player 3", "Player 4", "Player 5", "Player 6"}));
    EXPECT_EQ(hint, "Press a key or a pad button: the input it belongs to lights up.\n"
                    "The game's keys only light up here; Tab and Esc still work.");
    EXPECT_EQ(ConfigPlayers(), kDefaultPlayers);
}

// The live check through real key presses: a keyboard's row lights while a key of its set
// is down, both at once when both are, and goes out when they are up. The keys of the sets
// change no list (the arrows would), other keys still work the list.
const std::vector<std::string> kRows = {"キーボード1 :", "キーボード2 :", "パッド1 :", "パッド2 :",
                                        "パッド3 :",     "パッド4 :",     "パッド5 :", "パッド6 :"};

struct KeyRowCase {
    const char* name;
    std::vector<WORD> keys; // held together
    std::vector<std::string> lit;
};

void PrintTo(const KeyRowCase& c, std::ostream* os) {
    *os << c.name;
}

// Keyboard 1: the arrows and 1 to 4; keyboard 2: W, S, A, D and Z, X, C, V (the defaults).
const KeyRowCase kKeyRowCases[] = {
    {"Keyboard1Left", {VK_LEFT}, {"キーボード1 :"}},
    {"Keyboard1Key4", {'4'}, {"キーボード1 :"}},
    {"Keyboard2Z", {'Z'}, {"キーボード2 :"}},
    {"Keyboard2W", {'W'}, {"キーボード2 :"}},
    {"BothKeyboardsAtOnce", {VK_UP, 'S', '1', 'X'}, {"キーボード1 :", "キーボード2 :"}},
    // Q belongs to no set: beside keyboard 1's Down it lights nothing more.
    {"AKeyOfNoSetLightsNothing", {'Q', VK_DOWN}, {"キーボード1 :"}},
};

class InputAssignKeys : public InputAssignTest, public ::testing::WithParamInterface<KeyRowCase> {
  protected:
    void TearDown() override {
        for (WORD key : GetParam().keys)
            SendKeyUp(key, IsArrow(key));
        InputAssignTest::TearDown();
    }
    static bool IsArrow(WORD key) { return key >= VK_LEFT && key <= VK_DOWN; }
};

TEST_P(InputAssignKeys, LightTheirKeyboardsRowWhileDown) {
    const KeyRowCase& c = GetParam();
    std::vector<std::string> litBefore, litAfter;
    int keyboard1 = -1;
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    Step("focus keyboard 1's list, nothing lit yet, keys down", [&](HWND dlg) {
        ::SendMessageW(dlg, WM_NEXTDLGCTL,
                       reinterpret_cast<WPARAM>(::GetDlgItem(dlg, IDC_ASSIGN_KEYBOARD1)), TRUE);
        litBefore = LitLabels(dlg, kRows);
        for (WORD key : c.keys)
            SendKeyDown(key, IsArrow(key));
    });
    // Held keys repeat, and so do these: Wine may take the key state from the X keyboard
    // when the window gets the X focus, which forgets a key pressed only by SendInput.
    int ticks = 0;
    m_driver.WaitFor("the rows lit", [&] {
        if (++ticks % 20 == 0) {
            for (WORD key : c.keys)
                SendKeyDown(key, IsArrow(key));
        }
        return LitLabels(m_dlg.m_hWnd, kRows) == c.lit;
    });
    Step("keys up", [&](HWND) {
        for (WORD key : c.keys)
            SendKeyUp(key, IsArrow(key));
    });
    m_driver.WaitFor("no row lit", [&] { return LitLabels(m_dlg.m_hWnd, kRows).empty(); });
    Step("read", [&](HWND dlg) {
        litAfter = LitLabels(dlg, kRows);
        keyboard1 = ListSelection(dlg, IDC_ASSIGN_KEYBOARD1);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(litBefore.empty());
    EXPECT_EQ(keyboard1, 0);
    EXPECT_EQ(ConfigPlayers(), kDefaultPlayers);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputAssignKeys, ::testing::ValuesIn(kKeyRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// End is no key of a set: it still works the list, choosing the last player.
TEST_F(InputAssignTest, OtherKeysStillWorkTheList) {
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    Step("End on keyboard 1's list", [](HWND dlg) {
        ::SendMessageW(dlg, WM_NEXTDLGCTL,
                       reinterpret_cast<WPARAM>(::GetDlgItem(dlg, IDC_ASSIGN_KEYBOARD1)), TRUE);
        SendKeyPress(VK_END, true);
    });
    m_driver.WaitFor("PLAYER6 chosen",
                     [this] { return ListSelection(m_dlg.m_hWnd, IDC_ASSIGN_KEYBOARD1) == 5; });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(g_config.PlayerAssign[0], 5);
}

// Enter set to a row (the keypad's Enter arrives as Enter) is being tried like any key of a
// set: it lights its keyboard's row, and the window stays open rather than taking it for
// OK. Through real key presses, with the focus on a list as when the window opens.
TEST_F(InputAssignTest, EnterSetToARowLightsItAndTheWindowStays) {
    Keys keys = kDefaultKeys;
    keys[2 * 3 + 0] = VK_RETURN; // keyboard 1's right
    SetConfigKeys(keys);
    std::vector<std::string> litAfter{"(unread)"};
    bool stayed = false;
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    Step("focus keyboard 2's list, Enter down", [](HWND dlg) {
        ::SendMessageW(dlg, WM_NEXTDLGCTL,
                       reinterpret_cast<WPARAM>(::GetDlgItem(dlg, IDC_ASSIGN_KEYBOARD2)), TRUE);
        SendKeyDown(VK_RETURN);
    });
    int ticks = 0;
    m_driver.WaitFor("keyboard 1's row lit", [&] {
        if (++ticks % 20 == 0)
            SendKeyDown(VK_RETURN);
        return LitLabels(m_dlg.m_hWnd, kRows) == std::vector<std::string>{"キーボード1 :"};
    });
    Step("Enter up", [](HWND) { SendKeyUp(VK_RETURN); });
    m_driver.WaitFor("no row lit", [&] { return LitLabels(m_dlg.m_hWnd, kRows).empty(); });
    Step("look", [&](HWND dlg) {
        PumpPending();
        stayed = Shown(dlg);
        litAfter = LitLabels(dlg, kRows);
    });
    EXPECT_EQ(Run(), IDOK);
    SetConfigKeys(kDefaultKeys);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(litAfter.empty());
    EXPECT_EQ(ConfigPlayers(), kDefaultPlayers);
}

} // namespace
