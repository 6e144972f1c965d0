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
#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DlgPadConfig.h"
#include "res/resource.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/input/PadAssignments.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/ResourceLanguage.h"
#include "ui/TextCodec.h"

namespace {

// The tests below expect -1 here wherever the stored value is outside a list's items.
Shown4 ShownButtons(HWND dialog) {
    Shown4 shown;
    for (int b = 0; b < 4; ++b)
        shown[b] = ListSelection(dialog, kPadButtonLists[b]);
    return shown;
}

// Each test queues its waits and steps first and calls Run afterwards. Values read inside a step
// are checked only after Run returns and the dialog is closed.
class PadConfigTest : public InputDialogTest {
  protected:
    void WaitShown() {
        m_driver.WaitFor("pad window shown", [this] { return Shown(m_dlg.m_hWnd); });
    }
    // The handle is read when the step runs, after the window is shown, not when the step is
    // queued.
    void Step(const char* what, std::function<void(HWND)> action) {
        m_driver.Do(what, [this, action] { action(m_dlg.m_hWnd); });
    }
    // OK command unless a test names another close path, as the parameterised close tests do.
    INT_PTR Run(ClosePath close = ClosePath::OkCommand) { return RunClosedBy(m_dlg, close); }

    CDlgPadConfig m_dlg{nullptr};
};

TEST_F(PadConfigTest, OpensOnPad1WithItsButtonsAndTwelveItemsInNumericOrder) {
    std::vector<std::string> padItems;
    std::string padText;
    std::vector<std::vector<std::string>> buttonItems;
    std::vector<std::string> buttonTexts;
    WaitShown();
    // The step only collects; every check comes after Run so the dialog is already closed.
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
    // Default layout: entry e holds e / 6, and since Entry(b, p) is b * 6 + p, every pad's A to D
    // sit on items 0 to 3 (buttons 1 to 4).
    Pads defaults{};
    for (int e = 0; e < CConfigData::kPadEntryCount; ++e)
        defaults[e] = e / 6;
    EXPECT_EQ(ConfigPads(), defaults);
}

// The tooltip window that `dialog` owns, if any.
HWND TooltipOf(HWND dialog) {
    // Carries the owner in and the result out through the LPARAM, because only a lambda without
    // captures converts to the callback EnumThreadWindows takes.
    struct Search {
        HWND owner;
        HWND found;
    } search = {dialog, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) {
            auto* s = reinterpret_cast<Search*>(lParam);
            // Enumeration keeps going after a match, so if several tooltips had this owner the
            // last one seen would win.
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
    // EXPECT rather than ASSERT, since ASSERT needs a void function; with no tooltip the tool
    // count reads 0, the map stays empty and the comparison fails.
    EXPECT_NE(tooltip, nullptr);
    const int count = static_cast<int>(::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // 256 wide characters; TTM_GETTEXTW is given this capacity in characters, not bytes.
        wchar_t text[256] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        ::SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&tool));
        // TTM_GETTEXTW writes into the buffer lpszText points at, so it is set after the
        // enumeration has filled in the rest of tool.
        tool.lpszText = text;
        ::SendMessageW(tooltip, TTM_GETTEXTW, sizeof text / sizeof text[0],
                       reinterpret_cast<LPARAM>(&tool));
        // uId holds the list's window handle, so its control id keys the map.
        tips[::GetDlgCtrlID(reinterpret_cast<HWND>(tool.uId))] = Utf16ToSjis(text);
    }
    return tips;
}

// One tip for the pad list and the same tip for all four button lists.
std::map<int, std::string> TipsOfEveryList(const std::string& padTip,
                                           const std::string& buttonTip) {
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
    // The language is switched before Run, so the dialog is built in English, and restored to
    // Japanese when the body ends so later tests see Japanese resources.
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
        // Item 11 is button 12; pad index 2 is pad 3.
        Choose(dlg, IDC_PAD_BUTTON_A, 11);
        Choose(dlg, IDC_PAD_INDEX, 2);
        onPad3 = ShownButtons(dlg);
        Choose(dlg, IDC_PAD_INDEX, 0);
        backOnPad1 = ShownButtons(dlg);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(onPad3, PadValues(start, 2));
    Shown4 expectedPad1 = PadValues(start, 0);
    // Only pad 1 A changed, and Entry(0, 0) is 0, so both the shown values and the stored entry 0
    // become 11.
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
    // Entry(1, 1) is 7 (pad 2 B) and Entry(3, 4) is 22 (pad 5 D); both edits are kept across the
    // switch between pads.
    Pads expected = start;
    expected[Entry(1, 1)] = 6;
    expected[Entry(3, 4)] = 8;
    EXPECT_EQ(ConfigPads(), expected);
    // The pad list shows another pad: no setting of its own.
    EXPECT_TRUE(g_windowSession.Acts() ==
                CFieldSet::PadButton(Entry(1, 1)).Add(CFieldSet::PadButton(Entry(3, 4))));
}

TEST_F(PadConfigTest, PadListFollowsTheKeyboard) {
    const Pads start = VariedPads();
    SetConfigPads(start);
    Shown4 onPad2{};
    // The key press goes to the foreground window, so the dialog must be both shown and brought
    // forward first.
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    Step("Down on the pad list", [](HWND dlg) {
        ::SetFocus(::GetDlgItem(dlg, IDC_PAD_INDEX));
        SendKeyPress(VK_DOWN);
    });
    // The selection is polled in a separate wait, not read in the same step, giving the list time
    // to handle the key.
    m_driver.WaitFor("pad 2 selected",
                     [this] { return ListSelection(m_dlg.m_hWnd, IDC_PAD_INDEX) == 1; });
    Step("read", [&](HWND dlg) { onPad2 = ShownButtons(dlg); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(onPad2, PadValues(start, 1));
    // Moving between pads with the keyboard only changes what is shown; nothing is stored.
    EXPECT_EQ(ConfigPads(), start);
}

TEST_F(PadConfigTest, ReselectingTheShownPadAndSharedButtonsChangeNothingElse) {
    Shown4 after{};
    WaitShown();
    Step("A and B both button 3, reselect pad 1", [&](HWND dlg) {
        Choose(dlg, IDC_PAD_BUTTON_A, 2);
        Choose(dlg, IDC_PAD_BUTTON_B, 2);
        // Reselecting the pad already shown must not reload its values over the two edits just
        // made.
        Choose(dlg, IDC_PAD_INDEX, 0);
        after = ShownButtons(dlg);
    });
    EXPECT_EQ(Run(), IDOK);
    // From the defaults {0, 1, 2, 3}, A and B both moved to item 2 while C and D kept 2 and 3; two
    // lists on one button are kept as chosen.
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
    // Pad 1's A (12), B (-1) and D (20) have no item and show -1. C shows VariedPads' (0 + 3 * 2)
    // % 12 = 6.
    EXPECT_EQ(onPad1, (Shown4{-1, -1, start[Entry(2, 0)], -1}));
    EXPECT_EQ(onPad2[0], -1);
    Pads expected = start;
    expected[Entry(3, 0)] = 4;
    // The 12, -1 and 40 that were never chosen come back unchanged. D's 20 is replaced by 4 only
    // because D was chosen.
    EXPECT_EQ(ConfigPads(), expected);
}

// Runs once for each entry of kListDialogClosePaths.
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
    // Entry(2, 0) is 12 (pad 1 C) and Entry(0, 1) is 1 (pad 2 A). Every path must keep the pad 1
    // edit made before the switch to pad 2.
    expected[Entry(2, 0)] = 7;
    expected[Entry(0, 1)] = 9;
    EXPECT_EQ(ConfigPads(), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, PadConfigClose, ::testing::ValuesIn(kListDialogClosePaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Clash marks: what each list's mark and the legend show after a run of choices.
struct Choice {
    int id;    // a list
    int index; // the item chosen in it
};

struct ClashCase {
    const char* name;
    // Applied in order in one step, so a button choice acts on whichever pad the choices before it
    // left shown.
    std::vector<Choice> choices;
    std::array<std::string, 4> marks; // A to D, "" for none
};

void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

// The mark beside each of lists A to D, indexed like kPadButtonLists.
constexpr int kMarkIds[4] = {IDC_PAD_MARK_A, IDC_PAD_MARK_B, IDC_PAD_MARK_C, IDC_PAD_MARK_D};

// Every pad starts with the defaults (A to D on buttons 1 to 4) but pad 2, whose A and B
// are both on button 6.
const ClashCase kClashCases[] = {
    {"NoneWithTheDefaults", {}, {"", "", "", ""}},
    {"AOnBsButtonMarksBoth", {{IDC_PAD_BUTTON_A, 1}}, {"Bと同じ", "Aと同じ", "", ""}},
    {"BothClearWhenTheOtherChanges",
     {{IDC_PAD_BUTTON_A, 1}, {IDC_PAD_BUTTON_B, 5}},
     {"", "", "", ""}},
    {"BothClearWhenTheMarkedOneChangesBack",
     {{IDC_PAD_BUTTON_A, 1}, {IDC_PAD_BUTTON_A, 0}},
     {"", "", "", ""}},
    {"ThreeOnOneButtonNameTwoEach",
     {{IDC_PAD_BUTTON_C, 0}, {IDC_PAD_BUTTON_D, 0}},
     {"C,Dと同じ", "", "A,Dと同じ", "A,Cと同じ"}},
    {"TwoPairs",
     {{IDC_PAD_BUTTON_C, 0}, {IDC_PAD_BUTTON_D, 1}},
     {"Cと同じ", "Dと同じ", "Aと同じ", "Bと同じ"}},
    {"AnotherPadShownShowsItsOwn", {{IDC_PAD_INDEX, 1}}, {"Bと同じ", "Aと同じ", "", ""}},
    {"BackOnPad1TheyGo", {{IDC_PAD_INDEX, 1}, {IDC_PAD_INDEX, 0}}, {"", "", "", ""}},
    {"ClearedOnPad2ThenBackThere",
     {{IDC_PAD_INDEX, 1}, {IDC_PAD_BUTTON_B, 1}, {IDC_PAD_INDEX, 2}, {IDC_PAD_INDEX, 1}},
     {"", "", "", ""}},
};

class PadConfigClashes : public PadConfigTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(PadConfigClashes, MarkEveryListThatSharesItsButtonNamingTheOthers) {
    const ClashCase& c = GetParam();
    // The varied values are all overwritten by the defaults. Then pad 2's A and B, entries 1 and
    // 7, both take item 5.
    Pads start = VariedPads();
    for (int e = 0; e < CConfigData::kPadEntryCount; ++e)
        start[e] = e / 6;
    start[Entry(0, 1)] = 5;
    start[Entry(1, 1)] = 5;
    SetConfigPads(start);
    std::array<std::string, 4> marks;
    std::string legend;
    Pads expected = start;
    WaitShown();
    Step("choose, read the marks", [&](HWND dlg) {
        // Follows the shown pad so that each button choice lands in expected at Entry(b, pad). It
        // starts at 0 because the window opens on pad 1.
        int pad = 0;
        for (const Choice& choice : c.choices) {
            Choose(dlg, choice.id, choice.index);
            if (choice.id == IDC_PAD_INDEX)
                pad = choice.index;
            for (int b = 0; b < 4; ++b) {
                if (choice.id == kPadButtonLists[b])
                    expected[Entry(b, pad)] = choice.index;
            }
        }
        for (int b = 0; b < 4; ++b)
            marks[b] = ShownText(dlg, kMarkIds[b]);
        legend = ShownText(dlg, IDC_PAD_LEGEND);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(marks, c.marks);
    // A value-initialised array holds four empty strings, so anyMark is true when at least one
    // list shows a mark.
    const bool anyMark = marks != std::array<std::string, 4>{};
    // The legend is one fixed text, shown whenever any mark is shown and empty otherwise.
    EXPECT_EQ(legend,
              anyMark ? "「Bと同じ」: Bと同じパッドボタンです。\n1回押すと両方が出ます。" : "");
    // Marked, never refused: what was chosen is stored, and nothing else changed.
    EXPECT_EQ(ConfigPads(), expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, PadConfigClashes, ::testing::ValuesIn(kClashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadConfigTest, InEnglishAMarkSaysAlso) {
    struct English {
        English() { CResourceLanguage::Use(CResourceLanguage::kEnglish); }
        ~English() { CResourceLanguage::Use(CResourceLanguage::kJapanese); }
    } english;
    std::array<std::string, 4> marks;
    std::string legend, note;
    WaitShown();
    // The note is read before any choice. B, C and D then join A on item 0, so each mark names the
    // three other letters.
    Step("B, C and D on button 1", [&](HWND dlg) {
        note = ShownText(dlg, IDC_PAD_NOTE);
        for (int id : {IDC_PAD_BUTTON_B, IDC_PAD_BUTTON_C, IDC_PAD_BUTTON_D})
            Choose(dlg, id, 0);
        for (int b = 0; b < 4; ++b)
            marks[b] = ShownText(dlg, kMarkIds[b]);
        legend = ShownText(dlg, IDC_PAD_LEGEND);
    });
    EXPECT_EQ(Run(), IDOK);
    // Where a mark with three letters is too wide for its room it takes two lines.
    for (std::string& mark : marks) {
        // Line breaks become spaces, so one expected string holds whether or not a mark wrapped.
        for (char& c : mark)
            c = c == '\n' ? ' ' : c;
    }
    EXPECT_EQ(marks,
              (std::array<std::string, 4>{"also B,C,D", "also A,C,D", "also A,B,D", "also A,B,C"}));
    EXPECT_EQ(legend, "'also X': X has the same pad button,\nso one press does both.");
    EXPECT_EQ(note, "Hold a button on the pad: its list lights up.");
}

TEST_F(PadConfigTest, TheLiveCheckLineSaysHowToUseIt) {
    std::string note;
    WaitShown();
    Step("read", [&](HWND dlg) { note = ShownText(dlg, IDC_PAD_NOTE); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(note, "パッドのボタンを押すと、その欄が光ります。");
}

// A font the test gives the dialog, as a new display scale brings one.
class OwnFont {
  public:
    OwnFont() {
        LOGFONTW face = {};
        // A negative height selects by character height in logical units. The font differs from
        // the dialog's so the test can tell when the tooltip is given the dialog's font back.
        face.lfHeight = -23;
        ::lstrcpyW(face.lfFaceName, L"Tahoma");
        m_font = ::CreateFontIndirectW(&face);
    }
    // Owns the font; copying is deleted so the font is deleted exactly once.
    ~OwnFont() { ::DeleteObject(m_font); }
    OwnFont(const OwnFont&) = delete;
    OwnFont& operator=(const OwnFont&) = delete;
    HFONT Get() const { return m_font; }

  private:
    HFONT m_font;
};

// The message names the new scale before the window reports it (here it never does: Wine
// keeps every window at the prefix's scale). Lists and tooltip follow the message, and the
// tooltip takes the dialog's font again (the test gives it another one first, as the old
// scale's font would be).
TEST_F(PadConfigTest, AScaleChangeFollowsTheDpiTheMessageNamesAndRefitsTheTooltip) {
    // Declared before the steps and alive until the test ends, so the font stays valid while the
    // tooltip holds it.
    const OwnFont font;
    int listWidth = 0, tipWidth = 0;
    // The tooltip keeps a copy of the font it is given: the same face at the same size.
    LOGFONTW tipFont = {}, dialogFont = {};
    WaitShown();
    // WM_DPICHANGED carries the new DPI in both words of wParam and a suggested rect in lParam.
    // 144 is 150% of 96, and passing the current rect changes only the scale, not the place.
    Step("the tooltip at another font and width, then 150%", [&](HWND dlg) {
        HWND tooltip = TooltipOf(dlg);
        ::SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 1);
        RECT rect = {};
        ::GetWindowRect(dlg, &rect);
        ::SendMessageW(dlg, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&rect));
        RECT list = {};
        ::GetWindowRect(::GetDlgItem(dlg, IDC_PAD_BUTTON_A), &list);
        listWidth = list.right - list.left;
        // A max tip width of 1 was set just before, so 600 here can only come from the refit after
        // the message.
        tipWidth = static_cast<int>(::SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0));
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(tooltip, WM_GETFONT, 0, 0)),
                     sizeof tipFont, &tipFont);
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(dlg, WM_GETFONT, 0, 0)),
                     sizeof dialogFont, &dialogFont);
    });
    EXPECT_EQ(Run(), IDOK);
    // The list width of 150 and the tip width of 600 are the test's expected values at 150%, taken
    // from the message's DPI.
    EXPECT_EQ(listWidth, 150);
    EXPECT_EQ(tipWidth, 600);
    // A nonzero height rules out two failed font reads comparing two zeroed structs as equal.
    EXPECT_NE(dialogFont.lfHeight, 0);
    EXPECT_EQ(tipFont.lfHeight, dialogFont.lfHeight);
    EXPECT_EQ(std::wstring(tipFont.lfFaceName), std::wstring(dialogFont.lfFaceName));
}

// A dropped list would be covered by its own tooltip: none shows while a list is down, and
// they come back once it is closed.
TEST_F(PadConfigTest, NoTooltipWhileAListIsDropped) {
    // Starts true, so the final check fails if the step that samples it never runs.
    bool shownWhileDropped = true;
    int ticks = 0;
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    // The cursor goes 3 pixels inside the list's top edge, so the tooltip's tool under it is that
    // list's.
    auto popUpOver = [this](int id) {
        HWND dlg = m_dlg.m_hWnd;
        RECT list = {};
        ::GetWindowRect(::GetDlgItem(dlg, id), &list);
        ::SetCursorPos((list.left + list.right) / 2, list.top + 3);
        ::SendMessageW(TooltipOf(dlg), TTM_POPUP, 0, 0);
    };
    auto tipShown = [this] { return ::IsWindowVisible(TooltipOf(m_dlg.m_hWnd)) != FALSE; };
    // With nothing dropped the tooltip must show over A. This also sets how long showing takes,
    // which the later wait must exceed.
    Step("tooltip over A", [&](HWND) { popUpOver(IDC_PAD_BUTTON_A); });
    m_driver.WaitFor("the tooltip shown", tipShown);
    Step("drop B, tooltip over B", [&](HWND dlg) {
        ::SendDlgItemMessageW(dlg, IDC_PAD_BUTTON_B, CB_SHOWDROPDOWN, TRUE, 0);
        popUpOver(IDC_PAD_BUTTON_B);
    });
    // As long as the tooltip took to show above, and more.
    m_driver.WaitFor("a while", [&] { return ++ticks >= 50; });
    // Visibility is sampled before B is closed, because once B is closed a tooltip may rightly
    // show.
    Step("look, close B, tooltip over C", [&](HWND dlg) {
        shownWhileDropped = tipShown();
        ::SendDlgItemMessageW(dlg, IDC_PAD_BUTTON_B, CB_SHOWDROPDOWN, FALSE, 0);
        popUpOver(IDC_PAD_BUTTON_C);
    });
    // Showing again over C shows the tooltip was held back only while B was down, not broken from
    // the start.
    m_driver.WaitFor("the tooltip shown again", tipShown);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_FALSE(shownWhileDropped);
}

} // namespace
