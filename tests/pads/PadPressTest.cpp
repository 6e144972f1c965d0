// Pad presses through Wine's real input stack: the SDL stand-in's pads, which winebus.sys
// reads as it reads any pad, reach the pad window through winmm. The window in this
// process, and the real program in a game folder down to config.dat's bytes. Runs in the
// prefix of the fixture in tests/pads/CMakeLists.txt, where all pads are listed already.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DlgInputAssign.h"
#include "input/DlgPadConfig.h"
#include "res/resource.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/input/PadAssignments.h"
#include "tests/pads/VirtualPads.h"
#include "tests/support/GameDir.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/ProgramRunner.h"
#include "tests/support/win/WinTestUtil.h"

namespace {

// The live check's line as it reads: its text without the breaks that the line's width
// puts in (where they fall is the line breaker's to say, in the font of the moment).
std::string NoteText(HWND dialog) {
    std::string text = ShownText(dialog, IDC_PAD_NOTE);
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// The control with the keyboard focus in the thread of `window`, which may be another
// process's.
HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool HasFocus(HWND dialog, int id) {
    return FocusOf(dialog) == ::GetDlgItem(dialog, id);
}

class PadPressTest : public InputDialogTest {
  protected:
    void SetUp() override {
        InputDialogTest::SetUp();
        ASSERT_TRUE(m_pads.IsOpen()) << "no FIFO at " << QV_PAD_FIFO;
        SetConfigPads(m_start);
        m_driver.WaitFor("in the foreground",
                         [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    }
    void Focus(int id) {
        m_driver.Do("focus " + std::to_string(id), [this, id] {
            ::SendMessageW(m_dlg.m_hWnd, WM_NEXTDLGCTL,
                           reinterpret_cast<WPARAM>(::GetDlgItem(m_dlg.m_hWnd, id)), TRUE);
        });
    }
    // Waits until list `id` shows item `index` and list `focusId` has the focus.
    void WaitChosen(int id, int index, int focusId) {
        m_driver.WaitFor(
            std::to_string(id) + " shows " + std::to_string(index), [this, id, index, focusId] {
                return ListSelection(m_dlg.m_hWnd, id) == index && HasFocus(m_dlg.m_hWnd, focusId);
            });
    }
    void Read(int id, int* selection) {
        m_driver.Do("read",
                    [this, id, selection] { *selection = ListSelection(m_dlg.m_hWnd, id); });
    }
    INT_PTR Run() { return RunClosedBy(m_dlg, ClosePath::EscapeKey); }

    const Pads m_start = VariedPads();
    CDlgPadConfig m_dlg{nullptr};
    VirtualPads m_pads{QV_PAD_FIFO};
};

struct ButtonListCase {
    const char* name;
    int gameButton; // whose list has the focus
    int padButton;  // 1 to 12
    int nextFocus;  // the list that has it afterwards
};
void PrintTo(const ButtonListCase& c, std::ostream* os) {
    *os << c.name;
}

const ButtonListCase kButtonListCases[] = {
    {"AButton1", 0, 1, IDC_PAD_BUTTON_B},
    {"BButton12", 1, 12, IDC_PAD_BUTTON_C},
    {"CButton5", 2, 5, IDC_PAD_BUTTON_D},
    {"DButton9KeepsTheFocus", 3, 9, IDC_PAD_BUTTON_D},
};

class PadPressButtonList : public PadPressTest,
                           public ::testing::WithParamInterface<ButtonListCase> {};

TEST_P(PadPressButtonList, ChoosesThePressedButtonAndMovesTheFocusOn) {
    const ButtonListCase& c = GetParam();
    Focus(kPadButtonLists[c.gameButton]);
    m_pads.AddPress(m_driver, 1, c.padButton);
    WaitChosen(kPadButtonLists[c.gameButton], c.padButton - 1, c.nextFocus);
    EXPECT_EQ(Run(), IDOK);
    Pads expected = m_start;
    expected[Entry(c.gameButton, 0)] = c.padButton - 1;
    EXPECT_EQ(ConfigPads(), expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, PadPressButtonList, ::testing::ValuesIn(kButtonListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadPressTest, FourPressesInARowFillAToD) {
    Focus(IDC_PAD_BUTTON_A);
    for (int button : {12, 1, 5, 9})
        m_pads.AddPress(m_driver, 1, button);
    WaitChosen(IDC_PAD_BUTTON_D, 8, IDC_PAD_BUTTON_D);
    EXPECT_EQ(Run(), IDOK);
    Pads expected = m_start;
    expected[Entry(0, 0)] = 11;
    expected[Entry(1, 0)] = 0;
    expected[Entry(2, 0)] = 4;
    expected[Entry(3, 0)] = 8;
    EXPECT_EQ(ConfigPads(), expected);
    // Each press is the player's choice in its list.
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::PadButton(Entry(0, 0))
                                              .Add(CFieldSet::PadButton(Entry(1, 0)))
                                              .Add(CFieldSet::PadButton(Entry(2, 0)))
                                              .Add(CFieldSet::PadButton(Entry(3, 0))));
}

class PadPressPadList : public PadPressTest, public ::testing::WithParamInterface<int> {};

// From another pad than the pressed one, with a change on it that the switch must keep.
TEST_P(PadPressPadList, AnyButtonOfPadKShowsIt) {
    const int pad = GetParam(); // 1 to 6
    const int before = pad == 1 ? 1 : 0;
    m_driver.Do("show another pad, change its A", [this, before] {
        Choose(m_dlg.m_hWnd, IDC_PAD_INDEX, before);
        Choose(m_dlg.m_hWnd, IDC_PAD_BUTTON_A, 10);
    });
    Focus(IDC_PAD_INDEX);
    m_pads.AddPress(m_driver, pad, 7);
    WaitChosen(IDC_PAD_INDEX, pad - 1, IDC_PAD_INDEX);
    Shown4 shown{};
    for (int b = 0; b < 4; ++b)
        Read(kPadButtonLists[b], &shown[b]);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(shown, PadValues(m_start, pad - 1));
    Pads expected = m_start;
    expected[Entry(0, before)] = 10;
    EXPECT_EQ(ConfigPads(), expected);
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::PadButton(Entry(0, before)))
        << "a press that shows a pad sets nothing";
}

INSTANTIATE_TEST_SUITE_P(Pads, PadPressPadList, ::testing::Range(1, 7),
                         [](const auto& info) { return "Pad" + std::to_string(info.param); });

// Held when the focus comes, by the player or by the press before: it counts once it has
// been let go and pressed again.
TEST_F(PadPressTest, AButtonHeldWhenTheFocusCameCountsAfterItsRelease) {
    int aWhileHeld = -1, bWhileHeld = -1;
    m_pads.AddHold(m_driver, 1, 3);
    Focus(IDC_PAD_BUTTON_A);
    m_pads.AddPause(m_driver);
    Read(IDC_PAD_BUTTON_A, &aWhileHeld);
    m_pads.AddRelease(m_driver, 1, 3);
    m_pads.AddHold(m_driver, 1, 3);
    WaitChosen(IDC_PAD_BUTTON_A, 2, IDC_PAD_BUTTON_B);
    m_pads.AddPause(m_driver);
    Read(IDC_PAD_BUTTON_B, &bWhileHeld);
    m_pads.AddRelease(m_driver, 1, 3);
    m_pads.AddPress(m_driver, 1, 3);
    WaitChosen(IDC_PAD_BUTTON_B, 2, IDC_PAD_BUTTON_C);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(aWhileHeld, m_start[Entry(0, 0)]);
    EXPECT_EQ(bWhileHeld, m_start[Entry(1, 0)]);
    Pads expected = m_start;
    expected[Entry(0, 0)] = 2;
    expected[Entry(1, 0)] = 2;
    EXPECT_EQ(ConfigPads(), expected);
}

// Another pad than the shown one, button 13, an axis and the hat: none of them chooses,
// so the press after them is still the first, in list A.
TEST_F(PadPressTest, OtherPadsButtonsAbove12AxesAndHatsChangeNothing) {
    Focus(IDC_PAD_BUTTON_A);
    m_pads.AddPress(m_driver, 2, 4);
    m_pads.AddPress(m_driver, 1, 13);
    m_pads.AddAxisAndHat(m_driver, 1);
    m_pads.AddPress(m_driver, 1, 2);
    WaitChosen(IDC_PAD_BUTTON_A, 1, IDC_PAD_BUTTON_B);
    EXPECT_EQ(Run(), IDOK);
    Pads expected = m_start;
    expected[Entry(0, 0)] = 1;
    EXPECT_EQ(ConfigPads(), expected);
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::PadButton(Entry(0, 0)));
}

// While another window is active the pads are not read: a press there chooses nothing,
// and once the pad window is active again (its focus back in list A) the next one does.
TEST_F(PadPressTest, AWindowThatIsNotActiveReadsNoPad) {
    HWND other = nullptr;
    int aWhileInactive = -1;
    Focus(IDC_PAD_BUTTON_A);
    m_driver.Do("another window", [&other] {
        other =
            ::CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE | WS_BORDER,
                              400, 400, 200, 100, nullptr, nullptr, nullptr, nullptr);
    });
    m_driver.WaitFor("the other window active", [&other] {
        return other != nullptr && BringToForeground(other) && ::GetActiveWindow() == other;
    });
    m_pads.AddPress(m_driver, 1, 5);
    Read(IDC_PAD_BUTTON_A, &aWhileInactive);
    m_driver.Do("away with it", [&other] { ::DestroyWindow(other); });
    m_driver.WaitFor("the pad window active, A focused", [this] {
        return BringToForeground(m_dlg.m_hWnd) && HasFocus(m_dlg.m_hWnd, IDC_PAD_BUTTON_A);
    });
    m_pads.AddPress(m_driver, 1, 6);
    WaitChosen(IDC_PAD_BUTTON_A, 5, IDC_PAD_BUTTON_B);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(aWhileInactive, m_start[Entry(0, 0)]);
}

// The live check: the labels of A to D, lit while their button is held on the shown pad.
const std::vector<std::string> kButtonLabels = {
    "button-A(弱) :", "button-B(中) :", "button-C(強) :", "button-D(特) :"};

// The shown pad's buttons (pad 1: A 1, B 4, C 7, D 10) held with the focus in the pad list,
// where a press on pad 1 only shows pad 1 again: their lists light, together, and go out.
TEST_F(PadPressTest, HeldButtonsLightTheirListsUntilReleased) {
    std::vector<std::string> litBefore;
    Focus(IDC_PAD_INDEX);
    m_driver.Do("nothing lit", [&] { litBefore = LitLabels(m_dlg.m_hWnd, kButtonLabels); });
    m_pads.AddHold(m_driver, 1, 4);
    m_driver.WaitFor("B lit", [this] {
        return LitLabels(m_dlg.m_hWnd, kButtonLabels) == std::vector<std::string>{kButtonLabels[1]};
    });
    m_pads.AddHold(m_driver, 1, 10);
    m_driver.WaitFor("B and D lit", [this] {
        return LitLabels(m_dlg.m_hWnd, kButtonLabels) ==
               std::vector<std::string>{kButtonLabels[1], kButtonLabels[3]};
    });
    m_pads.AddRelease(m_driver, 1, 4);
    m_driver.WaitFor("D lit", [this] {
        return LitLabels(m_dlg.m_hWnd, kButtonLabels) == std::vector<std::string>{kButtonLabels[3]};
    });
    m_pads.AddRelease(m_driver, 1, 10);
    m_driver.WaitFor("none lit", [this] { return LitLabels(m_dlg.m_hWnd, kButtonLabels).empty(); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(litBefore.empty());
    EXPECT_EQ(ConfigPads(), m_start);
}

// The press that chooses lights the list it chose for, and nothing else changes.
TEST_F(PadPressTest, APressThatChoosesLightsItsList) {
    std::string note;
    Focus(IDC_PAD_BUTTON_A);
    m_pads.AddHold(m_driver, 1, 9);
    WaitChosen(IDC_PAD_BUTTON_A, 8, IDC_PAD_BUTTON_B);
    m_driver.WaitFor("A lit", [this] {
        return LitLabels(m_dlg.m_hWnd, kButtonLabels) == std::vector<std::string>{kButtonLabels[0]};
    });
    m_driver.Do("read", [&] { note = ShownText(m_dlg.m_hWnd, IDC_PAD_NOTE); });
    m_pads.AddRelease(m_driver, 1, 9);
    m_driver.WaitFor("none lit", [this] { return LitLabels(m_dlg.m_hWnd, kButtonLabels).empty(); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(note, "パッドのボタンを押すと、その欄が光ります。");
    Pads expected = m_start;
    expected[Entry(0, 0)] = 8;
    EXPECT_EQ(ConfigPads(), expected);
}

// A press that lights nothing is named with the pad it came from, and stays named after
// its release; it chooses nothing. From a button list, and from the pad list, which has
// the focus when the window opens: there a press on the shown pad only shows that pad
// again, so it is answered like any other.
struct UnmappedCase {
    const char* name;
    int focus;
    int pad;
    int button;
    const char* note;
};
void PrintTo(const UnmappedCase& c, std::ostream* os) {
    *os << c.name;
}

const UnmappedCase kUnmappedCases[] = {
    {"Button9OnPad2", IDC_PAD_BUTTON_A, 2, 9,
     "ボタン9（パッド2）: いま表示しているのはパッド1です。"},
    {"Button1OnPad6", IDC_PAD_BUTTON_A, 6, 1,
     "ボタン1（パッド6）: いま表示しているのはパッド1です。"},
    {"Button13OnTheShownPad", IDC_PAD_BUTTON_A, 1, 13,
     "ボタン13（パッド1）: どの欄にも使われていません。"},
    {"Button9OnTheShownPadFromThePadList", IDC_PAD_INDEX, 1, 9,
     "ボタン9（パッド1）: どの欄にも使われていません。"},
};

class PadPressUnmapped : public PadPressTest, public ::testing::WithParamInterface<UnmappedCase> {};

TEST_P(PadPressUnmapped, IsNamedWithItsPad) {
    const UnmappedCase& c = GetParam();
    Focus(c.focus);
    m_pads.AddPress(m_driver, c.pad, c.button);
    m_driver.WaitFor("named", [this, &c] { return NoteText(m_dlg.m_hWnd) == c.note; });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(ConfigPads(), m_start);
}

INSTANTIATE_TEST_SUITE_P(Presses, PadPressUnmapped, ::testing::ValuesIn(kUnmappedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The button that showed the pad is still down as the focus reaches A: the window says
// which button A waits for, until it is let go; then a press chooses as ever.
TEST_F(PadPressTest, AHeldButtonThatKeepsAListWaitingIsNamed) {
    Focus(IDC_PAD_INDEX);
    m_pads.AddHold(m_driver, 1, 3);
    Focus(IDC_PAD_BUTTON_A);
    m_driver.WaitFor("named", [this] {
        return NoteText(m_dlg.m_hWnd) ==
               "ボタン3（パッド1）が押されたままです。離してから押すと選べます。";
    });
    // Let go, it is what it was from the pad list: a press of the shown pad that no list
    // uses (pad 1's lists have buttons 1, 4, 7 and 10).
    m_pads.AddRelease(m_driver, 1, 3);
    m_driver.WaitFor("no longer held, named as unused", [this] {
        return NoteText(m_dlg.m_hWnd) == "ボタン3（パッド1）: どの欄にも使われていません。";
    });
    m_pads.AddPress(m_driver, 1, 3);
    WaitChosen(IDC_PAD_BUTTON_A, 2, IDC_PAD_BUTTON_B);
    EXPECT_EQ(Run(), IDOK);
    Pads expected = m_start;
    expected[Entry(0, 0)] = 2;
    EXPECT_EQ(ConfigPads(), expected);
}

std::array<std::string, 4> Marks(HWND dialog) {
    std::array<std::string, 4> marks;
    const int ids[4] = {IDC_PAD_MARK_A, IDC_PAD_MARK_B, IDC_PAD_MARK_C, IDC_PAD_MARK_D};
    for (int b = 0; b < 4; ++b)
        marks[b] = ShownText(dialog, ids[b]);
    return marks;
}

// Buttons chosen by presses: a clash is marked at once, the chain goes on to the next list,
// and the marks go when the clash does.
TEST_F(PadPressTest, ClashesChosenByPressesAreMarkedAndClearedAndTheChainGoesOn) {
    std::array<std::string, 4> afterA{}, afterB{};
    Focus(IDC_PAD_BUTTON_A);
    m_pads.AddPress(m_driver, 1, 4); // B's button
    WaitChosen(IDC_PAD_BUTTON_A, 3, IDC_PAD_BUTTON_B);
    m_driver.Do("read", [&] { afterA = Marks(m_dlg.m_hWnd); });
    m_pads.AddPress(m_driver, 1, 2);
    WaitChosen(IDC_PAD_BUTTON_B, 1, IDC_PAD_BUTTON_C);
    m_driver.Do("read", [&] { afterB = Marks(m_dlg.m_hWnd); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(afterA, (std::array<std::string, 4>{"Bと同じ", "Aと同じ", "", ""}));
    EXPECT_EQ(afterB, (std::array<std::string, 4>{}));
    Pads expected = m_start;
    expected[Entry(0, 0)] = 3;
    expected[Entry(1, 0)] = 1;
    EXPECT_EQ(ConfigPads(), expected);
}

// One button pressed four times fills A to D with it: never a stop, every list marked.
TEST_F(PadPressTest, OneButtonForAllFourNeverStopsTheChain) {
    std::array<std::string, 4> marks{};
    Focus(IDC_PAD_BUTTON_A);
    for (int i = 0; i < 4; ++i)
        m_pads.AddPress(m_driver, 1, 5);
    WaitChosen(IDC_PAD_BUTTON_D, 4, IDC_PAD_BUTTON_D);
    m_driver.Do("read", [&] { marks = Marks(m_dlg.m_hWnd); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(marks, (std::array<std::string, 4>{"B,C,Dと同じ", "A,C,Dと同じ", "A,B,Dと同じ",
                                                 "A,B,Cと同じ"}));
    Pads expected = m_start;
    for (int b = 0; b < 4; ++b)
        expected[Entry(b, 0)] = 4;
    EXPECT_EQ(ConfigPads(), expected);
}

// The input-to-player window: any button of pad k lights pad k's row while it is down.
class InputAssignPadRow : public InputDialogTest, public ::testing::WithParamInterface<int> {
  protected:
    CDlgInputAssign m_dlg{nullptr};
    VirtualPads m_pads{QV_PAD_FIFO};
};

const std::vector<std::string> kInputRows = {
    "キーボード1 :", "キーボード2 :", "パッド1 :", "パッド2 :",
    "パッド3 :",     "パッド4 :",     "パッド5 :", "パッド6 :"};

TEST_P(InputAssignPadRow, LightsWhileAButtonOfThePadIsDown) {
    const int pad = GetParam();
    const int button = pad * 2 - 1; // any button will do: 1, 3, ... 11
    ASSERT_TRUE(m_pads.IsOpen());
    m_driver.WaitFor("in the foreground",
                     [this] { return Shown(m_dlg.m_hWnd) && BringToForeground(m_dlg.m_hWnd); });
    m_pads.AddHold(m_driver, pad, button);
    m_driver.WaitFor("its row lit", [this, pad] {
        return LitLabels(m_dlg.m_hWnd, kInputRows) ==
               std::vector<std::string>{kInputRows[static_cast<size_t>(pad + 1)]};
    });
    m_pads.AddRelease(m_driver, pad, button);
    m_driver.WaitFor("no row lit", [this] { return LitLabels(m_dlg.m_hWnd, kInputRows).empty(); });
    EXPECT_EQ(RunClosedBy(m_dlg, ClosePath::EscapeKey), IDOK);
}

INSTANTIATE_TEST_SUITE_P(Pads, InputAssignPadRow, ::testing::Range(1, 7),
                         [](const auto& info) { return "Pad" + std::to_string(info.param); });

// The real program: the pad list and then Tab to A, four presses, Escape, and the main
// window closed; config.dat has pad 3's new buttons and nothing else changed.
TEST(PadPressProgramTest, PressesLandInConfigDat) {
    VirtualPads pads(QV_PAD_FIFO);
    ASSERT_TRUE(pads.IsOpen());
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Words({995, 0x8225E200, 0, 0, 0, 0, 0}));
    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    HWND mainWindow = program.WaitForWindow("quorvel_config");
    ASSERT_NE(mainWindow, nullptr) << "no main window (or an unexpected warning)";
    HWND gamePage = PageWith(mainWindow, IDC_PADCONFIG);
    ASSERT_NE(gamePage, nullptr);
    ::PostMessageW(gamePage, WM_COMMAND, MAKEWPARAM(IDC_PADCONFIG, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(gamePage, IDC_PADCONFIG)));
    HWND dialog = program.WaitForWindow("Dialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([dialog] { return BringToForeground(dialog); }));
    ASSERT_TRUE(WaitUntil([dialog] { return HasFocus(dialog, IDC_PAD_INDEX); }));

    ASSERT_TRUE(pads.Press(3, 1));
    ASSERT_TRUE(WaitUntil([dialog] { return ListSelection(dialog, IDC_PAD_INDEX) == 2; }));
    SendKeyPress(VK_TAB);
    ASSERT_TRUE(WaitUntil([dialog] { return HasFocus(dialog, IDC_PAD_BUTTON_A); }));
    const int presses[4] = {12, 5, 7, 2};
    for (int b = 0; b < 4; ++b) {
        ASSERT_TRUE(pads.Press(3, presses[b]));
        ASSERT_TRUE(WaitUntil([dialog, b, &presses] {
            return ListSelection(dialog, kPadButtonLists[b]) == presses[b] - 1;
        })) << "game button "
            << b;
    }
    SendKeyPress(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([dialog] { return !::IsWindow(dialog); }));
    ::PostMessageW(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());

    // config.dat: 16 keys, then the 24 pad entries (game button x 6 + pad).
    Bytes expected = DefaultConfig();
    for (int b = 0; b < 4; ++b)
        PutWord(expected, 16 * 4 + 4 * static_cast<std::size_t>(Entry(b, 2)),
                static_cast<std::uint32_t>(presses[b] - 1));
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expected));
}

} // namespace
