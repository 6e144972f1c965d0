// The pad button window: lists and their tooltips, pad switches over the working copy,
// values outside the lists, and every way of closing, against g_config's PadButtonAssign.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "input/DlgPadConfig.h"
#include "res/resource.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/input/PadAssignments.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/ResourceLanguage.h"
#include "ui/TextCodec.h"

namespace {

Shown4 ShownButtons(HWND dialog) {
    Shown4 shown;
    for (int b = 0; b < 4; ++b)
        shown[b] = ListSelection(dialog, kPadButtonLists[b]);
    return shown;
}

class PadConfigTest : public InputDialogTest {
  protected:
    void WaitShown() {
        m_driver.WaitFor("pad window shown", [this] { return Shown(m_dlg.m_hWnd); });
    }
    void Step(const char* what, std::function<void(HWND)> action) {
        m_driver.Do(what, [this, action] { action(m_dlg.m_hWnd); });
    }
    INT_PTR Run(ClosePath close = ClosePath::OkCommand) { return RunClosedBy(m_dlg, close); }

    CDlgPadConfig m_dlg{nullptr};
};

TEST_F(PadConfigTest, OpensOnPad1WithItsButtonsAndTwelveItemsInNumericOrder) {
    std::vector<std::string> padItems;
    std::string padText;
    std::vector<std::vector<std::string>> buttonItems;
    std::vector<std::string> buttonTexts;
    WaitShown();
    Step("read", [&](HWND dlg) {
        padItems = ListItems(dlg, IDC_PAD_INDEX);
        padText = ListText(dlg, IDC_PAD_INDEX);
        for (int id : kPadButtonLists) {
            buttonItems.push_back(ListItems(dlg, id));
            buttonTexts.push_back(ListText(dlg, id));
        }
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(padItems, (std::vector<std::string>{"パッド1", "パッド2", "パッド3", "パッド4",
                                                  "パッド5", "パッド6"}));
    EXPECT_EQ(padText, "パッド1");
    const std::vector<std::string> twelve = {"ボタン1", "ボタン2",  "ボタン3",  "ボタン4",
                                             "ボタン5", "ボタン6",  "ボタン7",  "ボタン8",
                                             "ボタン9", "ボタン10", "ボタン11", "ボタン12"};
    for (const auto& items : buttonItems)
        EXPECT_EQ(items, twelve);
    EXPECT_EQ(buttonTexts, (std::vector<std::string>{"ボタン1", "ボタン2", "ボタン3", "ボタン4"}));
    Pads defaults{};
    for (int e = 0; e < CConfigData::kPadEntryCount; ++e)
        defaults[e] = e / 6;
    EXPECT_EQ(ConfigPads(), defaults);
}

// The tooltip window that `dialog` owns, if any.
HWND TooltipOf(HWND dialog) {
    struct Search {
        HWND owner;
        HWND found;
    } search = {dialog, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (ClassOf(hWnd) == TOOLTIPS_CLASSW && ::GetWindow(hWnd, GW_OWNER) == s->owner)
                s->found = hWnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The lists' places at every scale, in our prefix and a plain one: tests/dpi.
// The tooltip of each list, by list id, as the open window has them (Shift-JIS).
std::map<int, std::string> ReadTooltips(HWND dlg) {
    std::map<int, std::string> tips;
    HWND tooltip = TooltipOf(dlg);
    EXPECT_NE(tooltip, nullptr);
    const int count = static_cast<int>(::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        ::SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&tool));
        tool.lpszText = text;
        ::SendMessageW(tooltip, TTM_GETTEXTW, sizeof text / sizeof text[0],
                       reinterpret_cast<LPARAM>(&tool));
        tips[::GetDlgCtrlID(reinterpret_cast<HWND>(tool.uId))] = Utf16ToSjis(text);
    }
    return tips;
}

std::map<int, std::string> TipsOfEveryList(const std::string& padTip, const std::string& buttonTip) {
    return {{IDC_PAD_INDEX, padTip},
            {IDC_PAD_BUTTON_A, buttonTip},
            {IDC_PAD_BUTTON_B, buttonTip},
            {IDC_PAD_BUTTON_C, buttonTip},
            {IDC_PAD_BUTTON_D, buttonTip}};
}

TEST_F(PadConfigTest, EachListTellsThatAPadPressChoosesToo) {
    std::map<int, std::string> tips;
    WaitShown();
    Step("read the tooltips", [&](HWND dlg) { tips = ReadTooltips(dlg); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(tips, TipsOfEveryList("パッドのボタンをどれか押しても、そのパッドを選べます",
                                    "パッドのボタンを押しても選べます"));
}

// In English the tooltips are English, whatever the thread's own UI language.
TEST_F(PadConfigTest, InEnglishTheTooltipsAreEnglish) {
    struct English {
        English() { CResourceLanguage::Use(CResourceLanguage::kEnglish); }
        ~English() { CResourceLanguage::Use(CResourceLanguage::kJapanese); }
    } english;
    std::map<int, std::string> tips;
    WaitShown();
    Step("read the tooltips", [&](HWND dlg) { tips = ReadTooltips(dlg); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(tips, TipsOfEveryList("Pressing any button on a pad chooses that pad too",
                                    "Pressing a button on the pad chooses it too"));
}

TEST_F(PadConfigTest, AChangeSurvivesASwitchToPad3AndBack) {
    const Pads start = VariedPads();
    SetConfigPads(start);
    Shown4 onPad3{}, backOnPad1{};
    WaitShown();
    Step("pad 1 A: button 12, then pad 3", [&](HWND dlg) {
        Choose(dlg, IDC_PAD_BUTTON_A, 11);
        Choose(dlg, IDC_PAD_INDEX, 2);
        onPad3 = ShownButtons(dlg);
        Choose(dlg, IDC_PAD_INDEX, 0);
        backOnPad1 = ShownButtons(dlg);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(onPad3, PadValues(start, 2));
    Shown4 expectedPad1 = PadValues(start, 0);
    expectedPad1[0] = 11;
    EXPECT_EQ(backOnPad1, expectedPad1);
    Pads expected = start;
    expected[0] = 11;
    EXPECT_EQ(ConfigPads(), expected);
}

TEST_F(PadConfigTest, ChangesOnPads2And5AreBothStored) {
    const Pads start = VariedPads();
    SetConfigPads(start);
    WaitShown();
    Step("pad 2 B: button 7; pad 5 D: button 9", [&](HWND dlg) {
        Choose(dlg, IDC_PAD_INDEX, 1);
        Choose(dlg, IDC_PAD_BUTTON_B, 6);
        Choose(dlg, IDC_PAD_INDEX, 4);
        Choose(dlg, IDC_PAD_BUTTON_D, 8);
    });
    EXPECT_EQ(Run(), IDOK);
    Pads expected = start;
    expected[Entry(1, 1)] = 6;
    expected[Entry(3, 4)] = 8;
    EXPECT_EQ(ConfigPads(), expected);
}

TEST_F(PadConfigTest, PadListFollowsTheKeyboard) {
    const Pads start = VariedPads();
    SetConfigPads(start);
    Shown4 onPad2{};
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    Step("Down on the pad list", [](HWND dlg) {
        ::SetFocus(::GetDlgItem(dlg, IDC_PAD_INDEX));
        SendKeyPress(VK_DOWN);
    });
    m_driver.WaitFor("pad 2 selected",
                     [this] { return ListSelection(m_dlg.m_hWnd, IDC_PAD_INDEX) == 1; });
    Step("read", [&](HWND dlg) { onPad2 = ShownButtons(dlg); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(onPad2, PadValues(start, 1));
    EXPECT_EQ(ConfigPads(), start);
}

TEST_F(PadConfigTest, ReselectingTheShownPadAndSharedButtonsChangeNothingElse) {
    Shown4 after{};
    WaitShown();
    Step("A and B both button 3, reselect pad 1", [&](HWND dlg) {
        Choose(dlg, IDC_PAD_BUTTON_A, 2);
        Choose(dlg, IDC_PAD_BUTTON_B, 2);
        Choose(dlg, IDC_PAD_INDEX, 0);
        after = ShownButtons(dlg);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(after, (Shown4{2, 2, 2, 3}));
    EXPECT_EQ(g_config.PadButtonAssign[Entry(0, 0)], 2);
    EXPECT_EQ(g_config.PadButtonAssign[Entry(1, 0)], 2);
}

TEST_F(PadConfigTest, ValuesOutsideTheListsAreKeptUnlessChosen) {
    Pads start = VariedPads();
    start[Entry(0, 0)] = 12; // pad 1 A: shown, left alone
    start[Entry(1, 0)] = -1; // pad 1 B: shown, left alone
    start[Entry(3, 0)] = 20; // pad 1 D: shown, then chosen
    start[Entry(0, 1)] = 12; // pad 2 A: shown after a switch, left alone
    start[Entry(2, 3)] = 40; // pad 4 C: never shown
    SetConfigPads(start);
    Shown4 onPad1{}, onPad2{};
    WaitShown();
    Step("look, switch to pad 2 and back, choose D", [&](HWND dlg) {
        onPad1 = ShownButtons(dlg);
        Choose(dlg, IDC_PAD_INDEX, 1);
        onPad2 = ShownButtons(dlg);
        Choose(dlg, IDC_PAD_INDEX, 0);
        Choose(dlg, IDC_PAD_BUTTON_D, 4);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(onPad1, (Shown4{-1, -1, start[Entry(2, 0)], -1}));
    EXPECT_EQ(onPad2[0], -1);
    Pads expected = start;
    expected[Entry(3, 0)] = 4;
    EXPECT_EQ(ConfigPads(), expected);
}

class PadConfigClose : public PadConfigTest, public ::testing::WithParamInterface<ClosePathCase> {};

TEST_P(PadConfigClose, CommitsLikeOkAndReturnsIdOk) {
    const Pads start = VariedPads();
    SetConfigPads(start);
    WaitShown();
    Step("pad 1 C: button 8; pad 2 A: button 10", [](HWND dlg) {
        Choose(dlg, IDC_PAD_BUTTON_C, 7);
        Choose(dlg, IDC_PAD_INDEX, 1);
        Choose(dlg, IDC_PAD_BUTTON_A, 9);
    });
    EXPECT_EQ(Run(GetParam().path), IDOK);
    Pads expected = start;
    expected[Entry(2, 0)] = 7;
    expected[Entry(0, 1)] = 9;
    EXPECT_EQ(ConfigPads(), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, PadConfigClose, ::testing::ValuesIn(kListDialogClosePaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
