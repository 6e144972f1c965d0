// The key window's two checks, through real key presses: the marks on rows that share a key
// (set by a captured key and by the reset, naming the other rows, never stopping the
// capture), the rows of held keys lit while the window is active (one, several held
// together, none while the capture window has the keys), and the group frame that a row's
// label touches, looked at pixel by pixel after a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <windows.h>

#include <commctrl.h>

#include <ostream>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "input/DlgKeyConfig.h"
#include "keys/KeyCode2Str.h"
#include "tests/input/InputDialogFixture.h"
#include "tests/input/KeyWindowSteps.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"
#include "tests/support/win/WindowPixels.h"
#include "ui/ResourceLanguage.h"
#include "ui/TextCodec.h"

namespace {

// Rows as the window shows them: keyboard 1 left, right, up, down, A-D, then keyboard 2.
constexpr int kLeft1 = 0, kUp1 = 2, kDown1 = 3, kA1 = 4;
constexpr int kLeft2 = 8, kUp2 = 10, kD2 = 15;

HWND Label(HWND dialog, int row) {
    return ::GetDlgItem(dialog, CDlgKeyConfig::kRows[row].labelId);
}

// The part of a row's label right of its text, in the dialog's client coordinates: where
// the mark goes, and where nothing else is drawn.
RECT AfterText(HWND dialog, int row) {
    HWND label = Label(dialog, row);
    HDC dc = ::GetDC(label);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    const std::wstring text = WindowTextUtf16(label);
    RECT textRect = {0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), -1, &textRect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    RECT rect = RectInParent(dialog, label);
    rect.left += textRect.right + 1;
    return rect;
}

// The rows whose mark shows: ink after the text.
std::vector<int> MarkedRows(HWND dialog) {
    const WindowPixels pixels(dialog);
    std::vector<int> rows;
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        // Dark ink on the face, or lit: face-coloured ink on a dark ground.
        const RECT after = AfterText(dialog, row);
        const int dark = pixels.Count(after, ::GetSysColor(COLOR_WINDOWTEXT));
        const int light = pixels.Count(after, ::GetSysColor(COLOR_BTNFACE));
        if (std::min(dark, light) > 8)
            rows.push_back(row);
    }
    return rows;
}

// The rows shown lit: most of the label on the dark ground of a lit label.
std::vector<int> LitRows(HWND dialog) {
    const WindowPixels pixels(dialog);
    std::vector<int> rows;
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        const RECT label = RectInParent(dialog, Label(dialog, row));
        const int area = (label.right - label.left) * (label.bottom - label.top);
        if (pixels.Count(label, ::GetSysColor(COLOR_WINDOWTEXT)) > area / 2)
            rows.push_back(row);
    }
    return rows;
}

// The rows the window itself says are marked and lit.
std::vector<int> RowsWhere(const CDlgKeyConfig& dlg, bool (CDlgKeyConfig::*state)(int) const) {
    std::vector<int> rows;
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row) {
        if ((dlg.*state)(row))
            rows.push_back(row);
    }
    return rows;
}

// The tip a row's label shows when pointed at (Shift-JIS); empty when it has none.
std::string RowTip(HWND dialog, int row) {
    for (HWND window : ThreadWindows()) {
        if (::lstrcmpiW(ClassOf(window).c_str(), TOOLTIPS_CLASSW) != 0 ||
            ::GetWindow(window, GW_OWNER) != dialog)
            continue;
        wchar_t text[256] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = dialog;
        tool.uId = static_cast<UINT_PTR>(CDlgKeyConfig::kRows[row].labelId);
        tool.lpszText = text;
        ::SendMessageW(window, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return Utf16ToSjis(text);
    }
    return "(no tips)";
}

// This thread's visible top-level windows other than tips: only the key window, unless a
// prompt or another window came up.
std::vector<HWND> VisibleWindows() {
    std::vector<HWND> shown;
    for (HWND window : ThreadWindows()) {
        if (::IsWindowVisible(window) && ::lstrcmpiW(ClassOf(window).c_str(), TOOLTIPS_CLASSW) != 0)
            shown.push_back(window);
    }
    return shown;
}

class KeyCheckTest : public InputDialogTest {
  protected:
    void TearDown() override {
        for (WORD key : m_held)
            SendKeyUp(key);
        UseLanguage(Language::Japanese);
        InputDialogTest::TearDown();
    }

    static void UseLanguage(Language language) {
        CResourceLanguage::Use(language == Language::English ? CResourceLanguage::kEnglish
                                                             : CResourceLanguage::kJapanese);
        g_keyNames.UseLanguage(language);
    }

    // Opens the window and brings it to the foreground, where it reads the keys.
    void AddOpenSteps(CDlgKeyConfig& dlg) {
        m_driver.WaitFor("key window in the foreground",
                         [&dlg] { return Shown(dlg.m_hWnd) && BringToForeground(dlg.m_hWnd); });
    }
    void AddHoldSteps(std::vector<WORD> keys) {
        m_driver.Do("hold", [this, keys] {
            for (WORD key : keys) {
                SendKeyDown(key);
                m_held.push_back(key);
            }
        });
    }
    void AddReleaseSteps() {
        m_driver.Do("release", [this] {
            for (WORD key : m_held)
                SendKeyUp(key);
            m_held.clear();
        });
    }
    void AddOkSteps(CDlgKeyConfig& dlg) {
        m_driver.Do("OK", [&dlg] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0); });
    }
    void Run(CDlgKeyConfig& dlg) {
        AddOkSteps(dlg);
        m_driver.Start();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    }

    std::vector<WORD> m_held;
};

using Rows = std::vector<int>;

TEST_F(KeyCheckTest, TheDefaultsShowNoMark) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows marked{-1}, shown{-1};
    std::string tip = "(unread)";
    AddOpenSteps(dlg);
    m_driver.Do("look", [&] {
        ::UpdateWindow(dlg.m_hWnd);
        marked = RowsWhere(dlg, &CDlgKeyConfig::IsMarked);
        shown = MarkedRows(dlg.m_hWnd);
        tip = RowTip(dlg.m_hWnd, kLeft1);
    });
    Run(dlg);
    EXPECT_EQ(marked, Rows{});
    EXPECT_EQ(shown, Rows{});
    EXPECT_EQ(tip, "");
}

// A captured key that another row has marks both rows, each naming the other, and the
// window goes on as after any key: no prompt, no other window, the next change at once.
// Changing either row back clears both marks.
TEST_F(KeyCheckTest, ACapturedKeyMarksBothRowsAndAChangeOfEitherClearsThem) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows markedAfterClash, shownAfterClash, markedAfterChange, shownAfterChange;
    std::vector<HWND> windowsAfterClash;
    HWND keyWindow = nullptr;
    std::string tipOfLeft1, tipOfLeft2, tipOfUp1;
    // Keyboard 2's left is A: A on keyboard 1's left as well moves both players.
    AddCaptureSteps(m_driver, dlg, kLeft1, [] { SendKeyPress('A'); });
    m_driver.WaitFor("key window active again", [&] { return ::GetActiveWindow() == dlg.m_hWnd; })
        .Do("look", [&] {
            ::UpdateWindow(dlg.m_hWnd);
            markedAfterClash = RowsWhere(dlg, &CDlgKeyConfig::IsMarked);
            shownAfterClash = MarkedRows(dlg.m_hWnd);
            windowsAfterClash = VisibleWindows();
            keyWindow = dlg.m_hWnd;
            tipOfLeft1 = RowTip(dlg.m_hWnd, kLeft1);
            tipOfLeft2 = RowTip(dlg.m_hWnd, kLeft2);
            tipOfUp1 = RowTip(dlg.m_hWnd, kUp1);
        });
    AddCaptureSteps(m_driver, dlg, kLeft2, [] { SendKeyPress('Q'); });
    m_driver.WaitFor("key window active again", [&] { return ::GetActiveWindow() == dlg.m_hWnd; })
        .Do("look", [&] {
            ::UpdateWindow(dlg.m_hWnd);
            markedAfterChange = RowsWhere(dlg, &CDlgKeyConfig::IsMarked);
            shownAfterChange = MarkedRows(dlg.m_hWnd);
        });
    Run(dlg);

    EXPECT_EQ(markedAfterClash, (Rows{kLeft1, kLeft2}));
    EXPECT_EQ(shownAfterClash, (Rows{kLeft1, kLeft2}));
    EXPECT_EQ(windowsAfterClash, std::vector<HWND>{keyWindow});
    EXPECT_EQ(tipOfLeft1, "同じキー：キーボード2の←");
    EXPECT_EQ(tipOfLeft2, "同じキー：キーボード1の←");
    EXPECT_EQ(tipOfUp1, "");
    EXPECT_EQ(markedAfterChange, Rows{});
    EXPECT_EQ(shownAfterChange, Rows{});
    // The marks refuse nothing: both keys were stored as captured.
    Keys expected = kDefaultKeys;
    expected[CDlgKeyConfig::kRows[kLeft1].entry] = 'A';
    expected[CDlgKeyConfig::kRows[kLeft2].entry] = 'Q';
    EXPECT_EQ(ConfigKeys(), expected);
}

// One key on three rows: each names the other two, in the window's order, here in English.
TEST_F(KeyCheckTest, EachMarkedRowNamesEveryOtherRowOfItsKey) {
    Keys keys = kDefaultKeys;
    for (int row : {kUp1, kA1, kUp2})
        keys[CDlgKeyConfig::kRows[row].entry] = VK_SPACE;
    SetConfigKeys(keys);
    UseLanguage(Language::English);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows marked;
    std::string tips[3];
    Labels labels;
    AddOpenSteps(dlg);
    m_driver.Do("look", [&] {
        marked = RowsWhere(dlg, &CDlgKeyConfig::IsMarked);
        labels = ShownLabels(dlg.m_hWnd);
        tips[0] = RowTip(dlg.m_hWnd, kUp1);
        tips[1] = RowTip(dlg.m_hWnd, kA1);
        tips[2] = RowTip(dlg.m_hWnd, kUp2);
    });
    Run(dlg);
    EXPECT_EQ(marked, (Rows{kUp1, kA1, kUp2}));
    EXPECT_EQ(tips[0], "Also A on keyboard 1, Up on keyboard 2");
    EXPECT_EQ(tips[1], "Also Up on keyboard 1, Up on keyboard 2");
    EXPECT_EQ(tips[2], "Also Up on keyboard 1, A on keyboard 1");
    // The rows read as English does: the action, a colon, the key.
    EXPECT_EQ(labels[kLeft1], "Left: Left arrow");
    EXPECT_EQ(labels[kUp1], "Up: Space");
    EXPECT_EQ(labels[kD2], "D: V");
}

// A keyboard player reads a clash too: with the focus on a marked row's button, the line
// under the groups names the rows that share its key, and says what a mark means again
// once the focus moves on to a row without one. Tab moves the focus for real.
struct FocusCase {
    const char* name;
    Language language;
    const char* named;
    const char* legend;
};
void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

const FocusCase kFocusCases[] = {
    {"Japanese", Language::Japanese, "同じキー：キーボード2の↑",
     "ほかの行と同じキー。マウスを乗せるか、変更ボタンを選ぶと、どの行かを表示"},
    {"English", Language::English, "Also Up on keyboard 2",
     "= also set for another row; point at it or tab to it to see which."},
};

class KeyCheckFocus : public KeyCheckTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(KeyCheckFocus, OnAMarkedRowNamesTheRowsThatShareItsKey) {
    const FocusCase& c = GetParam();
    Keys keys = kDefaultKeys;
    keys[CDlgKeyConfig::kRows[kUp2].entry] = keys[CDlgKeyConfig::kRows[kLeft1].entry];
    SetConfigKeys(keys);
    UseLanguage(c.language);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    auto focused = [&dlg](int row) {
        return ::GetFocus() == ::GetDlgItem(dlg.m_hWnd, CDlgKeyConfig::kRows[row].buttonId);
    };
    std::string named, after, namedAgain;
    AddOpenSteps(dlg);
    // The window opens with the focus on the first row's button.
    m_driver.WaitFor("the first row's button focused", [&] { return focused(kLeft1); })
        .Do("read, Tab to the next row's",
            [&] {
                named = ShownText(dlg.m_hWnd, IDC_KEY_LEGEND);
                SendKeyPress(VK_TAB);
            })
        .WaitFor("the next row's button focused", [&] { return focused(kLeft1 + 1); })
        .Do("read, Shift+Tab back",
            [&] {
                after = ShownText(dlg.m_hWnd, IDC_KEY_LEGEND);
                SendChord({VK_SHIFT, VK_TAB});
            })
        .WaitFor("the first row's button focused again", [&] { return focused(kLeft1); })
        .Do("read", [&] { namedAgain = ShownText(dlg.m_hWnd, IDC_KEY_LEGEND); });
    Run(dlg);
    EXPECT_EQ(named, c.named);
    EXPECT_EQ(after, c.legend);
    EXPECT_EQ(namedAgain, c.named);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyCheckFocus, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyCheckTest, TheResetClearsTheMarksAtOnce) {
    Keys keys = kDefaultKeys;
    keys[CDlgKeyConfig::kRows[kDown1].entry] = 'S'; // keyboard 2's down
    keys[CDlgKeyConfig::kRows[kD2].entry] = VK_LSHIFT;
    keys[CDlgKeyConfig::kRows[kA1].entry] = VK_SHIFT; // both Shift keys press it
    SetConfigKeys(keys);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows before, after, shownAfter;
    AddOpenSteps(dlg);
    m_driver.Do("look, then reset", [&] {
        before = RowsWhere(dlg, &CDlgKeyConfig::IsMarked);
        ClickButton(dlg.m_hWnd, IDC_KEY_DEFAULTS);
    });
    m_driver
        .WaitFor("reset", [&] { return ShownLabels(dlg.m_hWnd)[kDown1] == "\x81\xAB : \x81\xAB"; })
        .Do("look", [&] {
            ::UpdateWindow(dlg.m_hWnd);
            after = RowsWhere(dlg, &CDlgKeyConfig::IsMarked);
            shownAfter = MarkedRows(dlg.m_hWnd);
        });
    Run(dlg);
    EXPECT_EQ(before, (Rows{kDown1, kA1, 11, kD2}));
    EXPECT_EQ(after, Rows{});
    EXPECT_EQ(shownAfter, Rows{});
}

// English names what the table cannot: a punctuation key by its character on the keyboard
// layout in use (or its code where the layout has none), never "Error".
TEST_F(KeyCheckTest, EnglishNamesAKeyWithoutANameByWhatItIs) {
    UseLanguage(Language::English);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    std::string punctuation, noCharacter;
    AddCaptureSteps(m_driver, dlg, kUp2, [] { SendKeyPress(VK_OEM_COMMA); });
    m_driver.Do("read", [&] { punctuation = ShownLabels(dlg.m_hWnd)[kUp2]; });
    Run(dlg);
    const UINT typed = ::MapVirtualKeyW(VK_OEM_COMMA, MAPVK_VK_TO_CHAR);
    EXPECT_EQ(punctuation, typed == ',' ? "Up: ," : "Up: 0xBC");
    EXPECT_EQ(ConfigKeys()[CDlgKeyConfig::kRows[kUp2].entry], 0xBCu);

    // A code no key types, read from the file.
    Keys keys = kDefaultKeys;
    keys[CDlgKeyConfig::kRows[kLeft1].entry] = 0x1FF;
    SetConfigKeys(keys);
    CDlgKeyConfig again(nullptr, g_config.KeyAssign);
    ModalDriver driver;
    driver.WaitFor("shown", [&] { return Shown(again.m_hWnd); }).Do("read and close", [&] {
        noCharacter = ShownLabels(again.m_hWnd)[kLeft1];
        ::PostMessageW(again.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    driver.Start();
    again.DoModal();
    EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    EXPECT_EQ(noCharacter, "Left: 0xFF");
    EXPECT_EQ(ConfigKeys()[CDlgKeyConfig::kRows[kLeft1].entry], 0x1FFu) << "written back as read";
}

TEST_F(KeyCheckTest, AHeldKeyLightsItsRowUntilReleased) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows litHeld, shownHeld, litReleased{-1}, shownReleased{-1};
    AddOpenSteps(dlg);
    AddHoldSteps({'W'});
    m_driver.WaitFor("lit", [&] { return dlg.IsLit(kUp2); }).Do("look", [&] {
        ::UpdateWindow(dlg.m_hWnd);
        litHeld = RowsWhere(dlg, &CDlgKeyConfig::IsLit);
        shownHeld = LitRows(dlg.m_hWnd);
    });
    AddReleaseSteps();
    m_driver.WaitFor("dark", [&] { return !dlg.IsLit(kUp2); }).Do("look", [&] {
        ::UpdateWindow(dlg.m_hWnd);
        litReleased = RowsWhere(dlg, &CDlgKeyConfig::IsLit);
        shownReleased = LitRows(dlg.m_hWnd);
    });
    Run(dlg);
    EXPECT_EQ(litHeld, Rows{kUp2});
    EXPECT_EQ(shownHeld, Rows{kUp2});
    EXPECT_EQ(litReleased, Rows{});
    EXPECT_EQ(shownReleased, Rows{});
    EXPECT_EQ(ConfigKeys(), kDefaultKeys) << "trying keys changes none";
}

// Two players on one keyboard hold all their keys together: every row lights at once.
TEST_F(KeyCheckTest, SeveralKeysHeldTogetherLightAllTheirRows) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows lit, shown, litReleased{-1};
    Rows all;
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row)
        all.push_back(row);
    std::vector<WORD> keys;
    for (std::uint32_t key : kDefaultKeys)
        keys.push_back(static_cast<WORD>(key));
    AddOpenSteps(dlg);
    AddHoldSteps(keys);
    m_driver.WaitFor("all lit", [&] { return RowsWhere(dlg, &CDlgKeyConfig::IsLit) == all; })
        .Do("look", [&] {
            ::UpdateWindow(dlg.m_hWnd);
            lit = RowsWhere(dlg, &CDlgKeyConfig::IsLit);
            shown = LitRows(dlg.m_hWnd);
        });
    AddReleaseSteps();
    m_driver.WaitFor("all dark", [&] { return RowsWhere(dlg, &CDlgKeyConfig::IsLit).empty(); })
        .Do("look", [&] {
            ::UpdateWindow(dlg.m_hWnd);
            litReleased = LitRows(dlg.m_hWnd);
        });
    Run(dlg);
    EXPECT_EQ(lit, all);
    EXPECT_EQ(shown, all);
    EXPECT_EQ(litReleased, Rows{});
    EXPECT_EQ(ConfigKeys(), kDefaultKeys);
}

// One key set for two rows lights both; a generic Shift lights with either Shift key.
TEST_F(KeyCheckTest, AHeldKeyLightsEveryRowSetToIt) {
    Keys keys = kDefaultKeys;
    keys[CDlgKeyConfig::kRows[kA1].entry] = 'W'; // keyboard 2's up too
    keys[CDlgKeyConfig::kRows[kD2].entry] = VK_SHIFT;
    SetConfigKeys(keys);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows lit;
    AddOpenSteps(dlg);
    AddHoldSteps({'W', VK_LSHIFT});
    m_driver.WaitFor("lit", [&] { return dlg.IsLit(kUp2) && dlg.IsLit(kD2); }).Do("look", [&] {
        ::UpdateWindow(dlg.m_hWnd);
        lit = LitRows(dlg.m_hWnd);
    });
    AddReleaseSteps();
    Run(dlg);
    EXPECT_EQ(lit, (Rows{kA1, kUp2, kD2}));
}

// The capture window owns the keys while it is open: the key window reads none and its
// lights go out; the capture takes its key as ever.
TEST_F(KeyCheckTest, TheLightsGoOutWhileTheCaptureWindowHasTheKeys) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows litBefore, litDuring{-1};
    AddOpenSteps(dlg);
    AddHoldSteps({'W'});
    m_driver.WaitFor("lit", [&] { return dlg.IsLit(kUp2); }).Do("look", [&] {
        litBefore = RowsWhere(dlg, &CDlgKeyConfig::IsLit);
    });
    m_driver
        .Do("click change", [&] { ClickButton(dlg.m_hWnd, CDlgKeyConfig::kRows[kUp1].buttonId); })
        .WaitFor("capture window in the foreground",
                 [] { return Shown(CaptureWindow()) && BringToForeground(CaptureWindow()); })
        .Do("look, then press",
            [&] {
                litDuring = RowsWhere(dlg, &CDlgKeyConfig::IsLit);
                SendKeyPress('Q');
            })
        .WaitFor("capture window gone", [] { return CaptureWindow() == nullptr; });
    AddReleaseSteps();
    Run(dlg);
    EXPECT_EQ(litBefore, Rows{kUp2});
    EXPECT_EQ(litDuring, Rows{});
    EXPECT_EQ(ConfigKeys()[CDlgKeyConfig::kRows[kUp1].entry], static_cast<std::uint32_t>('Q'));
}

// Space set for a row lights it; it does not press the focused button, which is a change
// button when the window opens.
TEST_F(KeyCheckTest, TryingSpaceOrEnterPressesNoButton) {
    Keys keys = kDefaultKeys;
    keys[CDlgKeyConfig::kRows[kD2].entry] = VK_SPACE;
    keys[CDlgKeyConfig::kRows[kLeft1].entry] = VK_RETURN;
    SetConfigKeys(keys);
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    Rows lit;
    std::vector<HWND> windows;
    HWND keyWindow = nullptr;
    AddOpenSteps(dlg);
    AddHoldSteps({VK_SPACE, VK_RETURN});
    m_driver.WaitFor("lit", [&] { return dlg.IsLit(kD2) && dlg.IsLit(kLeft1); }).Do("look", [&] {
        lit = RowsWhere(dlg, &CDlgKeyConfig::IsLit);
    });
    AddReleaseSteps();
    m_driver.WaitFor("dark", [&] { return RowsWhere(dlg, &CDlgKeyConfig::IsLit).empty(); })
        .Do("look", [&] {
            PumpPending();
            windows = VisibleWindows();
            keyWindow = dlg.m_hWnd;
        });
    Run(dlg);
    EXPECT_EQ(lit, (Rows{kLeft1, kD2}));
    EXPECT_EQ(windows, std::vector<HWND>{keyWindow}) << "no capture window opened";
    EXPECT_EQ(ConfigKeys(), keys) << "no reset";
}

// Notes every menu mode of this thread's windows. While one lasts, another thread presses
// Escape until it ends: the menu's own loop runs no test step, and a test that finds the
// fault must end rather than hang in it.
class MenuModeWatch {
  public:
    MenuModeWatch() {
        s_watch = this;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &MenuModeWatch::OnCall, nullptr,
                                     ::GetCurrentThreadId());
        m_escaper = std::thread([this] {
            while (!m_stop) {
                if (m_inMenu)
                    SendKeyPress(VK_ESCAPE);
                ::Sleep(300);
            }
        });
    }
    ~MenuModeWatch() {
        m_stop = true;
        m_escaper.join();
        ::UnhookWindowsHookEx(m_hook);
        s_watch = nullptr;
    }
    MenuModeWatch(const MenuModeWatch&) = delete;
    MenuModeWatch& operator=(const MenuModeWatch&) = delete;

    bool Entered() const { return m_entered; }

  private:
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_watch && call->message == WM_ENTERMENULOOP)
            s_watch->m_entered = s_watch->m_inMenu = true;
        if (code == HC_ACTION && s_watch && call->message == WM_EXITMENULOOP)
            s_watch->m_inMenu = false;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline MenuModeWatch* s_watch = nullptr;
    HHOOK m_hook = nullptr;
    std::thread m_escaper;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_inMenu{false};
    std::atomic<bool> m_entered{false};
};

// F10 and Alt come as system keys, whose release starts the window's menu mode (the next
// Down would open the system menu). Set to a row, they only light it.
TEST_F(KeyCheckTest, F10OrAltSetToARowOnlyLightsIt) {
    const struct {
        const char* what;
        WORD pressed;
        std::uint32_t set; // the row's code
    } cases[] = {
        {"F10", VK_F10, VK_F10},
        {"Alt, set as the left Alt", VK_MENU, VK_LMENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Keys keys = kDefaultKeys;
        keys[CDlgKeyConfig::kRows[kUp1].entry] = c.set;
        SetConfigKeys(keys);
        CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
        MenuModeWatch menus;
        ModalDriver driver;
        bool lit = false, open = false;
        driver
            .WaitFor("key window in front",
                     [&] { return Shown(dlg.m_hWnd) && BringToForeground(dlg.m_hWnd); })
            .Do("hold", [&] { SendKeyDown(c.pressed); })
            .WaitFor("lit", [&] { return dlg.IsLit(kUp1); })
            .Do("let go",
                [&] {
                    lit = true;
                    SendKeyUp(c.pressed);
                })
            .WaitFor("dark", [&] { return !dlg.IsLit(kUp1); })
            .Do("look",
                [&] {
                    PumpPending();
                    open = Shown(dlg.m_hWnd);
                })
            .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        dlg.DoModal();
        EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
        EXPECT_TRUE(lit);
        EXPECT_FALSE(menus.Entered()) << "no menu mode";
        EXPECT_TRUE(open);
        EXPECT_EQ(ConfigKeys(), keys);
    }
}

// Group 2's first label ends exactly on the group's right frame line. Whatever the label
// paints, a new key or a light, the frame stays whole there: its two columns look as they
// do half-way down the group.
TEST_F(KeyCheckTest, TheGroupFrameStaysWholeBesideAChangedAndALitLabel) {
    CDlgKeyConfig dlg(nullptr, g_config.KeyAssign);
    struct Look {
        const char* when;
        std::vector<std::string> faults;
    };
    std::vector<Look> looks;
    auto lookAtFrame = [&](const char* when) {
        ::UpdateWindow(dlg.m_hWnd);
        const WindowPixels pixels(dlg.m_hWnd);
        const RECT label = RectInParent(dlg.m_hWnd, Label(dlg.m_hWnd, kLeft2));
        Look look{when, {}};
        HWND group = nullptr;
        for (HWND child = ::GetWindow(dlg.m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            const RECT r = RectInParent(dlg.m_hWnd, child);
            if (::lstrcmpiW(ClassOf(child).c_str(), L"Button") == 0 &&
                (::GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
                r.left < label.left && r.right + 1 >= label.right)
                group = child;
        }
        if (group == nullptr) {
            look.faults.push_back("no group box around the label");
            looks.push_back(look);
            return;
        }
        const RECT frame = RectInParent(dlg.m_hWnd, group);
        const int middle = (frame.top + frame.bottom) / 2;
        bool drawn = false;
        for (int x = frame.right - 2; x < frame.right; ++x) {
            drawn = drawn || pixels.At(x, middle) != ::GetSysColor(COLOR_3DFACE);
            for (int y = label.top; y < label.bottom; ++y) {
                if (pixels.At(x, y) != pixels.At(x, middle))
                    look.faults.push_back("x " + std::to_string(x) + " y " + std::to_string(y));
            }
        }
        if (!drawn)
            look.faults.push_back("no frame half-way down either");
        looks.push_back(look);
    };
    AddCaptureSteps(m_driver, dlg, kLeft2, [] { SendKeyPress('J'); });
    m_driver.WaitFor("key window active again", [&] { return ::GetActiveWindow() == dlg.m_hWnd; })
        .Do("look after the change", [&] { lookAtFrame("after the change"); });
    AddHoldSteps({'J'});
    m_driver.WaitFor("lit", [&] { return dlg.IsLit(kLeft2); }).Do("look while lit", [&] {
        lookAtFrame("while lit");
    });
    AddReleaseSteps();
    m_driver.WaitFor("dark", [&] { return !dlg.IsLit(kLeft2); }).Do("look when dark again", [&] {
        lookAtFrame("dark again");
    });
    Run(dlg);
    ASSERT_EQ(looks.size(), 3u);
    for (const Look& look : looks) {
        std::string faults;
        for (const std::string& fault : look.faults)
            faults += fault + "; ";
        EXPECT_TRUE(look.faults.empty()) << look.when << ": " << faults;
    }
}

} // namespace
