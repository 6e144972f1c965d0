// The keyboard key window: labels, keys captured by real key presses, reset, and every way
// of closing, against g_config's KeyAssign.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DlgKBKeyGet.h"
#include "input/DlgKeyConfig.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/input/KeyWindowSteps.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"

namespace {

// Rows in label order: keyboard (1) left, right, up, down, A-D, then keyboard (2). The
// arrows are spelled as their Shift-JIS bytes: ← 81 A9, → 81 A8, ↑ 81 AA, ↓ 81 AB.
const Labels kDefaultLabels = {
    "\x81\xA9 : \x81\xA9",
    "\x81\xA8 : \x81\xA8",
    "\x81\xAA : \x81\xAA",
    "\x81\xAB : \x81\xAB",
    "A : 1",
    "B : 2",
    "C : 3",
    "D : 4",
    "\x81\xA9 : A",
    "\x81\xA8 : D",
    "\x81\xAA : W",
    "\x81\xAB : S",
    "A : Z",
    "B : X",
    "C : C",
    "D : V",
};

class KeyConfigTest : public InputDialogTest {
  protected:
    void AddCaptureSteps(CDlgKeyConfig& dlg, int row, std::function<void()> press) {
        ::AddCaptureSteps(m_driver, dlg, row, std::move(press));
    }
    void AddOkSteps(CDlgKeyConfig& dlg) {
        m_driver.Do("OK", [&dlg] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0); });
    }
};

TEST_F(KeyConfigTest, ShowsTheDefaultKeysOfAllSixteenRows) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Labels shown;
    m_driver.WaitFor("shown", [&] { return Shown(dlg.m_hWnd); }).Do("read labels", [&] {
        shown = ShownLabels(dlg.m_hWnd);
    });
    AddOkSteps(dlg);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        EXPECT_EQ(shown[row], kDefaultLabels[row]) << "row " << row;
        EXPECT_EQ(std::string(dlg.m_labels[row]), kDefaultLabels[row]) << "row " << row;
    }
    EXPECT_EQ(ConfigKeys(), kDefaultKeys);
}

// The letter rows start with their letter, as the arrow rows start with their arrow, so
// that every label of a keyboard starts at one edge.
TEST_F(KeyConfigTest, LabelFormatsAreByteExact) {
    const std::string kLetterFormat = "A : %s";
    EXPECT_EQ(kLetterFormat, "\x41\x20\x3A\x20\x25\x73");
    // In Japanese, the default: the formats come from the Japanese string table.
    auto format = [](int row) {
        return std::string(CString::FromResource(CDlgKeyConfig::kRows[row].formatId));
    };
    EXPECT_EQ(format(4), kLetterFormat);
    EXPECT_EQ(format(2), "\x81\xAA\x20\x3A\x20\x25\x73");
    EXPECT_EQ(format(11), "\x81\xAB\x20\x3A\x20\x25\x73");
    EXPECT_EQ(format(0), "\x81\xA9\x20\x3A\x20\x25\x73");
    EXPECT_EQ(format(9), "\x81\xA8\x20\x3A\x20\x25\x73");
}

// A key pressed in the capture window, perhaps while the other key of its pair is down.
struct CaptureCase {
    const char* name;
    WORD otherDown; // VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, or 0
    WORD pressedKey;
    bool pressedExtended;
    int row;
    int entry;
    std::uint32_t code;
    const char* label;
};
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

const CaptureCase kCaptureCases[] = {
    {"RightShift", 0, VK_SHIFT, true, 10, 1, 161, "\x81\xAA : 右Shift"},
    {"LeftShift", 0, VK_SHIFT, false, 0, 4, 160, "\x81\xA9 : 左Shift"},
    {"RightCtrl", 0, VK_CONTROL, true, 1, 6, 163, "\x81\xA8 : 右Ctrl"},
    {"LeftCtrl", 0, VK_CONTROL, false, 9, 7, 162, "\x81\xA8 : 左Ctrl"},
    {"Enter", 0, VK_RETURN, false, 4, 8, 13, "A : Enter"},
    {"Tab", 0, VK_TAB, false, 5, 10, 9, "B : Tab"},
    {"Space", 0, VK_SPACE, false, 15, 15, 32, "D : スペース"},
    {"PunctuationBeyondTheTable", 0, VK_OEM_1, false, 12, 9, 186, "A : エラー"},
    {"BothShiftRightPressed", VK_LSHIFT, VK_SHIFT, true, 3, 2, 161, "\x81\xAB : 右Shift"},
    {"BothShiftLeftPressed", VK_RSHIFT, VK_SHIFT, false, 3, 2, 161, "\x81\xAB : 右Shift"},
    {"BothCtrlRightPressed", VK_LCONTROL, VK_CONTROL, true, 13, 11, 163, "B : 右Ctrl"},
    {"BothCtrlLeftPressed", VK_RCONTROL, VK_CONTROL, false, 13, 11, 163, "B : 右Ctrl"},
};

// Marks a key of a pair down (or up) in this thread's key state, as GetKeyState reports it.
// A real key held before the capture window opens is no use: under Wine the activation of
// the new window resynchronises the key state with the X server, which never saw it.
void MarkKeyDown(WORD side, bool down) {
    BYTE state[256];
    ::GetKeyboardState(state);
    const WORD generic = side == VK_LSHIFT || side == VK_RSHIFT ? VK_SHIFT : VK_CONTROL;
    state[side] = down ? 0x80 : 0;
    state[generic] = down ? 0x80 : 0;
    ::SetKeyboardState(state);
}

class KeyCapture : public KeyConfigTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(KeyCapture, StoresTheKeysCodeAndRelabels) {
    const CaptureCase& c = GetParam();
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    AddCaptureSteps(dlg, c.row, [&] {
        if (c.otherDown)
            MarkKeyDown(c.otherDown, true);
        SendKeyPress(c.pressedKey, c.pressedExtended);
    });
    Labels shown;
    std::uint32_t configDuring = 0;
    m_driver.Do("release and read", [&] {
        if (c.otherDown)
            MarkKeyDown(c.otherDown, false);
        shown = ShownLabels(dlg.m_hWnd);
        configDuring = g_config.KeyAssign[c.entry];
    });
    AddOkSteps(dlg);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();

    Labels expectedLabels = kDefaultLabels;
    expectedLabels[c.row] = c.label;
    EXPECT_EQ(shown, expectedLabels);
    EXPECT_EQ(configDuring, kDefaultKeys[c.entry])
        << "g_config changes only when the window closes";
    Keys expectedKeys = kDefaultKeys;
    expectedKeys[c.entry] = c.code;
    EXPECT_EQ(ConfigKeys(), expectedKeys);
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::Key(c.entry)) << "the row's key, no other";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCapture, ::testing::ValuesIn(kCaptureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways of leaving the capture window without a key: the row keeps its code and the key
// window stays open.
class CaptureWithoutKey : public KeyConfigTest,
                          public ::testing::WithParamInterface<CaptureCloseCase> {};

TEST_P(CaptureWithoutKey, ChangesNothing) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    AddCaptureSteps(dlg, 10, [&] { GetParam().close(CaptureWindow()); });
    Labels shown;
    m_driver.WaitFor("key window active again", [&] { return ::GetActiveWindow() == dlg.m_hWnd; })
        .Do("read", [&] { shown = ShownLabels(dlg.m_hWnd); });
    AddOkSteps(dlg);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_EQ(shown, kDefaultLabels);
    EXPECT_EQ(ConfigKeys(), kDefaultKeys);
    EXPECT_TRUE(g_windowSession.Acts().Empty()) << "no key, no act";
}

INSTANTIATE_TEST_SUITE_P(Keys, CaptureWithoutKey, ::testing::ValuesIn(CaptureCloseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyConfigTest, CaptureEndedByQuitChangesNoRow) {
    // The capture loop returns -1 when the program is quitting (as when the window cannot
    // be created); that is not a key.
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    m_driver.WaitFor("key window shown", [&] { return Shown(dlg.m_hWnd); })
        .Do("click change", [&] { ClickButton(dlg.m_hWnd, CDlgKeyConfig::kRows[0].buttonId); })
        .WaitFor("capture window shown", [] { return Shown(CaptureWindow()); })
        .Do("quit", [] { ::PostQuitMessage(7); });
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), -1);
    m_driver.Stop();
    int code = 0;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 7);
    Keys working;
    std::copy(std::begin(dlg.m_keys), std::end(dlg.m_keys), working.begin());
    EXPECT_EQ(working, kDefaultKeys);
    EXPECT_EQ(ConfigKeys(), kDefaultKeys);
}

TEST_F(KeyConfigTest, CodesBeyondTheLowByteShowByItAndAreWrittenBackAsTheyWere) {
    Keys keys = kDefaultKeys;
    keys[0] = 321; // 256 + 'A'
    keys[3] = 166; // first code past the name table
    SetConfigKeys(keys);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Labels shown;
    m_driver.WaitFor("shown", [&] { return Shown(dlg.m_hWnd); }).Do("read", [&] {
        shown = ShownLabels(dlg.m_hWnd);
    });
    AddOkSteps(dlg);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_EQ(shown[2], "\x81\xAA : A");
    EXPECT_EQ(shown[11], "\x81\xAB : エラー");
    EXPECT_EQ(ConfigKeys(), keys);
}

TEST_F(KeyConfigTest, ResetWritesTheDefaultsAtOnceAndLaterChangesLandOnTop) {
    Keys start;
    start.fill('Q');
    SetConfigKeys(start);
    g_config.PadButtonAssign[5] = 9;
    g_config.PlayerAssign[7] = 2;
    const std::uint32_t flags1 = g_config.flags1;
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Labels before, afterReset;
    Keys configAfterReset{};
    m_driver.WaitFor("shown", [&] { return Shown(dlg.m_hWnd); })
        .Do("read, then reset",
            [&] {
                before = ShownLabels(dlg.m_hWnd);
                ClickButton(dlg.m_hWnd, IDC_KEY_DEFAULTS);
            })
        .WaitFor("relabelled", [&] { return ShownLabels(dlg.m_hWnd) == kDefaultLabels; })
        .Do("read", [&] {
            afterReset = ShownLabels(dlg.m_hWnd);
            configAfterReset = ConfigKeys();
        });
    AddCaptureSteps(dlg, 10, [] { SendKeyPress('P'); });
    AddCloseSteps(m_driver, &dlg.m_hWnd, ClosePath::EscapeKey);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();

    EXPECT_EQ(before[0], "\x81\xA9 : Q");
    EXPECT_EQ(afterReset, kDefaultLabels);
    EXPECT_EQ(configAfterReset, kDefaultKeys)
        << "the reset reaches g_config before the window closes";
    Keys expected = kDefaultKeys;
    expected[1] = 'P';
    EXPECT_EQ(ConfigKeys(), expected);
    EXPECT_EQ(g_config.PadButtonAssign[5], 9);
    EXPECT_EQ(g_config.PlayerAssign[7], 2);
    EXPECT_EQ(g_config.flags1, flags1);
    EXPECT_TRUE(g_windowSession.Acts() == CFieldSet::AllKeys()) << "every key, nothing else";
}

// The window opens with the focus on keyboard 1's first change button. Enter or Space
// there opens the prompt for that row, which Escape leaves: no key changes, and no
// reset comes of a key pressed before the player looked.
TEST_F(KeyConfigTest, EnterAndSpaceAtTheFirstFocusChangeNoKey) {
    const struct {
        const char* what;
        WORD key;
    } cases[] = {{"Enter", VK_RETURN}, {"Space", VK_SPACE}};
    Keys start;
    start.fill('Q');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetConfigKeys(start);
        CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
        ModalDriver driver;
        int firstFocus = 0;
        Labels before, after;
        driver
            .WaitFor("key window in front",
                     [&] { return Shown(dlg.m_hWnd) && BringToForeground(dlg.m_hWnd); })
            .Do("note the focus",
                [&] {
                    firstFocus = ::GetDlgCtrlID(::GetFocus());
                    before = ShownLabels(dlg.m_hWnd);
                })
            .Do("press", [&] { SendKeyPress(c.key); })
            .WaitFor("the prompt in front",
                     [] { return Shown(CaptureWindow()) && BringToForeground(CaptureWindow()); })
            .Do("Escape", [] { SendKeyPress(VK_ESCAPE); })
            .WaitFor("the prompt gone", [] { return CaptureWindow() == nullptr; })
            .Do("read", [&] { after = ShownLabels(dlg.m_hWnd); })
            .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_TRUE(driver.Succeeded()) << driver.Failure();
        EXPECT_EQ(firstFocus, CDlgKeyConfig::kRows[0].buttonId);
        EXPECT_EQ(after, before);
        EXPECT_EQ(ConfigKeys(), start);
    }
}

// The prompt opens beside the row whose key is being set, hiding neither its button nor its
// label, for every row of both keyboards.
TEST_F(KeyConfigTest, ThePromptOpensBesideItsRow) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    struct Seen {
        RECT row, prompt;
    };
    std::vector<Seen> seen;
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        AddCaptureSteps(dlg, row, [&, row] {
            RECT button, label, prompt;
            ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, CDlgKeyConfig::kRows[row].buttonId), &button);
            ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, CDlgKeyConfig::kRows[row].labelId), &label);
            ::GetWindowRect(CaptureWindow(), &prompt);
            RECT both;
            ::UnionRect(&both, &button, &label);
            seen.push_back({both, prompt});
            SendKeyPress(VK_ESCAPE);
        });
    }
    AddOkSteps(dlg);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(CDlgKeyConfig::kRowCount));
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const RECT& r = seen[row].row;
        const RECT& p = seen[row].prompt;
        RECT overlap;
        EXPECT_FALSE(::IntersectRect(&overlap, &r, &p)) << "the row stays in sight";
        const LONG middle = (r.top + r.bottom) / 2;
        EXPECT_TRUE(p.top <= middle && middle < p.bottom) << "beside the row, level with it";
        EXPECT_LT(p.left - r.right, 20) << "next to it, not across the screen";
    }
    EXPECT_EQ(ConfigKeys(), kDefaultKeys);
}

// Each keyboard's labels start at one left edge, and keyboard 2's rows stand level with
// keyboard 1's, to the pixel.
TEST_F(KeyConfigTest, TheRowLabelsLineUpToThePixel) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    std::vector<RECT> labels;
    m_driver.WaitFor("shown", [&] { return Shown(dlg.m_hWnd); }).Do("measure", [&] {
        for (const CDlgKeyConfig::Row& row : CDlgKeyConfig::kRows) {
            RECT rect;
            ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, row.labelId), &rect);
            labels.push_back(rect);
        }
    });
    AddOkSteps(dlg);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(CDlgKeyConfig::kRowCount));
    const int perKeyboard = CDlgKeyConfig::kRowCount / 2;
    for (int row = 0; row < perKeyboard; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(labels[row].left, labels[0].left);
        EXPECT_EQ(labels[row + perKeyboard].left, labels[perKeyboard].left);
        EXPECT_EQ(labels[row + perKeyboard].top, labels[row].top);
    }
}

// Where the screen has no room on the right of a row, the prompt goes left of it, then
// below it, then above it; always on the screen.
TEST(KeyPromptPlace, TakesTheFirstSideWithRoom) {
    const RECT screen = {0, 0, 1000, 700};
    const SIZE prompt = {200, 80};
    const struct {
        const char* what;
        RECT row;
        POINT expected;
    } cases[] = {
        {"room on the right", {100, 300, 400, 330}, {404, 275}},
        {"none on the right", {700, 300, 900, 330}, {496, 275}},
        {"none on either side", {100, 300, 950, 330}, {100, 334}},
        {"nor below", {100, 640, 950, 670}, {100, 556}},
        {"at the top, level with it", {700, 0, 900, 30}, {496, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT at = CDlgKBKeyGet::BesidePosition(c.row, prompt, screen);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// Every way of closing commits what OK commits and ends with IDOK.
class KeyConfigClose : public KeyConfigTest, public ::testing::WithParamInterface<ClosePathCase> {};

TEST_P(KeyConfigClose, CommitsLikeOk) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    AddCaptureSteps(dlg, 0, [] { SendKeyPress('Q'); });
    AddCloseSteps(m_driver, &dlg.m_hWnd, GetParam().path);
    m_driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    Keys expected = kDefaultKeys;
    expected[4] = 'Q';
    EXPECT_EQ(ConfigKeys(), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyConfigClose, ::testing::ValuesIn(kKeyWindowClosePaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
