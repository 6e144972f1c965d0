// The main window from the keyboard alone, through real key presses: the first focus is
// where a stray Enter or Space does no harm, and the pages are reached from anywhere in
// the window, pages included.

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "input/DlgKeyConfig.h"
#include "res/resource.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"

namespace {

// Flags that are not the defaults, so a reset would show in config2.dat.
constexpr std::uint32_t kPlayerFlags1 = kDefaultFlags1 ^ 0x0000FF02u;

int SelectedTab(HWND dialog) {
    return static_cast<int>(::SendDlgItemMessageW(dialog, IDC_TAB, TCM_GETCURSEL, 0, 0));
}

// The pages shown, by index.
std::vector<int> ShownPages(const TestDlgMain& dlg) {
    std::vector<int> shown;
    for (int i = 0; i < CDlgMain::kPageCount; ++i) {
        if (::IsWindowVisible(dlg.Page(i)))
            shown.push_back(i);
    }
    return shown;
}

// All keys of `chord` down in order, then up in reverse order.
void Press(const std::vector<WORD>& chord) {
    for (WORD key : chord)
        SendKeyDown(key);
    for (auto key = chord.rbegin(); key != chord.rend(); ++key)
        SendKeyUp(*key);
}

// Whether every key sent so far has been taken from this thread's queue. The modal
// loop must take them: a key pumped past it would skip the window's own key handling.
bool KeysHandled() {
    return HIWORD(::GetQueueStatus(QS_KEY)) == 0;
}

// Steps: Ctrl+Tab and Ctrl+PgDn, then the selected tab of *mainWindow (read when the step
// runs) into *selected.
void AddPageKeySteps(ModalDriver& driver, const HWND* mainWindow, int* selected) {
    driver.Do("Ctrl+Tab",
              [] {
                  SendChord({VK_CONTROL, VK_TAB});
              })
        .Do("Ctrl+PgDn",
            [] {
                SendChord({VK_CONTROL, VK_NEXT});
            })
        .WaitFor("the keys handled", KeysHandled)
        .Do("look", [mainWindow, selected] { *selected = SelectedTab(*mainWindow); });
}

// Whether the keyboard focus is somewhere the player can see it.
bool FocusShows() {
    HWND focus = ::GetFocus();
    return focus != nullptr && ::IsWindowVisible(focus);
}

TEST_F(MainWindowTest, TheFirstFocusIsTheTabControlWhereEnterAndSpaceChangeNothing) {
    const struct {
        const char* what;
        bool config2Missing; // its load warning comes first, answered with Enter
        WORD key;
    } cases[] = {
        {"Enter", false, VK_RETURN},
        {"Space", false, VK_SPACE},
        {"Enter past the load warning, then Enter", true, VK_RETURN},
        {"Enter past the load warning, then Space", true, VK_SPACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseGameDir(GameDir::SystemFolder::Present);
        WriteFiles(kPlayerFlags1, 0);
        if (c.config2Missing)
            std::filesystem::remove(m_dir->SystemPath("config2.dat"));
        LoadRecord();
        const Bytes configBefore = m_dir->Read("config.dat");
        const std::uint32_t flags1Loaded = g_config.flags1;

        TestDlgMain dlg;
        ModalDriver driver;
        MessageBoxWatcher boxes(0);
        int firstFocus = 0;
        bool open = false;
        std::uint32_t flags1AfterKey = 0;
        if (c.config2Missing) {
            driver
                .WaitFor("the load warning in front",
                         [&] { return boxes.OpenBox() && BringToForeground(boxes.OpenBox()); })
                .Do("Enter on it", [] { SendKeyPress(VK_RETURN); })
                .WaitFor("the warning gone", [&] { return boxes.OpenBox() == nullptr; });
        }
        driver
            .WaitFor("window in front",
                     [&] {
                         return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd) &&
                                BringToForeground(dlg.m_hWnd);
                     })
            .Do("note the focus", [&] { firstFocus = ::GetDlgCtrlID(::GetFocus()); })
            .Do("press", [&] { SendKeyPress(c.key); })
            .WaitFor("the key handled", KeysHandled)
            .Do("look",
                [&] {
                    open = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
                    // A page stores into the record only at the close: after the close below,
                    // config2.dat shows what the pages held.
                    flags1AfterKey = g_config.flags1;
                })
            .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_TRUE(driver.Succeeded()) << driver.Failure();

        EXPECT_EQ(firstFocus, IDC_TAB);
        EXPECT_TRUE(open);
        EXPECT_EQ(flags1AfterKey, flags1Loaded);
        EXPECT_EQ(m_dir->Read("config.dat"), configBefore) << "keys, pads and players kept";
        EXPECT_EQ(WordAt(m_dir->Read("config2.dat"), 4), flags1Loaded) << "the pages' ticks kept";
    }
}

// How a key moves through the pages: the chord, and where it leads from page p.
struct PageKeyCase {
    const char* what;
    std::vector<WORD> chord;
    int step;            // +1: the next page, -1: the one before
    bool wraps;          // round the ends; else the end stays
    bool fromTabControl; // the focus starts on the tab control, else on the page's first control
};

// Where `presses` presses of a key of `c` lead from page `start`.
int PageAfter(const PageKeyCase& c, int start, int presses) {
    const int count = CDlgMain::kPageCount;
    const int page = start + c.step * presses;
    if (c.wraps)
        return ((page % count) + count) % count;
    return page < 0 ? 0 : page >= count ? count - 1 : page;
}

TEST_F(MainWindowTest, CtrlTabAndCtrlPageKeysReachEveryPageFromAPagesControl) {
    const PageKeyCase cases[] = {
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, +1, true, false},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, -1, true, false},
        {"Ctrl+PgDn", {VK_CONTROL, VK_NEXT}, +1, true, false},
        {"Ctrl+PgUp", {VK_CONTROL, VK_PRIOR}, -1, true, false},
        {"Ctrl+Shift+Tab on the tab control", {VK_CONTROL, VK_SHIFT, VK_TAB}, -1, true, true},
        // The tab control's own keys, which stop at the first and the last tab.
        {"Right on the tab control", {VK_RIGHT}, +1, false, true},
        {"Left on the tab control", {VK_LEFT}, -1, false, true},
    };
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    struct Seen {
        std::string where;
        int selected;
        std::vector<int> shown;
        bool focusShows;
    };
    std::vector<Seen> seen;
    WaitForWindow();
    m_driver.WaitFor("foreground", [&] { return BringToForeground(m_dlg.m_hWnd); });
    for (const PageKeyCase& c : cases) {
        for (int start = 0; start < CDlgMain::kPageCount; ++start) {
            const std::string from = std::string(c.what) + " from page " + std::to_string(start);
            SelectTab(start);
            m_driver.Do("focus " + from, [&, start, c] {
                HWND target = c.fromTabControl
                                  ? ::GetDlgItem(m_dlg.m_hWnd, IDC_TAB)
                                  : ::GetNextDlgTabItem(m_dlg.Page(start), nullptr, FALSE);
                ::SetFocus(target);
            });
            for (int press = 1; press <= CDlgMain::kPageCount; ++press) {
                const std::string where = from + ", press " + std::to_string(press);
                m_driver.Do(where, [chord = c.chord] { Press(chord); });
                m_driver.WaitFor("the keys handled", KeysHandled);
                m_driver.Do("look", [&, where] {
                    seen.push_back(
                        {where, SelectedTab(m_dlg.m_hWnd), ShownPages(m_dlg), FocusShows()});
                });
            }
        }
    }
    PostClose();
    RunMainWindow();

    std::size_t i = 0;
    for (const PageKeyCase& c : cases) {
        for (int start = 0; start < CDlgMain::kPageCount; ++start) {
            for (int press = 1; press <= CDlgMain::kPageCount; ++press, ++i) {
                ASSERT_LT(i, seen.size());
                const Seen& s = seen[i];
                SCOPED_TRACE(s.where);
                const int expected = PageAfter(c, start, press);
                EXPECT_EQ(s.selected, expected);
                EXPECT_EQ(s.shown, std::vector<int>{expected});
                EXPECT_TRUE(s.focusShows) << "the focus went with the shown page";
            }
        }
    }
}

// The keys turn the pages the way a click on a tab does: a page switch that the window
// refuses when it is asked is refused for them too.
class RefusingDlgMain : public TestDlgMain {
  protected:
    const MessageTable* GetMessageTable() const override {
        static const MessageEntry entries[] = {
            OnNotifyEntry(TCN_SELCHANGING, IDC_TAB, &RefusingDlgMain::OnSelChanging),
        };
        static const MessageTable table(TestDlgMain::GetMessageTable(), entries);
        return &table;
    }
    void OnSelChanging(NMHDR*, LRESULT* result) {
        ++asked;
        *result = TRUE;
    }

  public:
    int asked = 0;
};

TEST_F(MainWindowTest, ThePageKeysAskTheWindowAsAClickOnATabDoes) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    RefusingDlgMain dlg;
    ModalDriver driver;
    int selected = -1;
    driver
        .WaitFor("window in front",
                 [&] {
                     return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd) &&
                            BringToForeground(dlg.m_hWnd);
                 })
        .Do("focus a box of page 1", [&] { ::SetFocus(dlg.Control(0, IDC_FULLSCREEN)); });
    AddPageKeySteps(driver, &dlg.m_hWnd, &selected);
    driver.Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
    driver.Start();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(driver.Succeeded()) << driver.Failure();
    EXPECT_EQ(dlg.asked, 2);
    EXPECT_EQ(selected, 0);
}

// The keys belong to the main window: in a window it opens, Ctrl+Tab is that window's.
TEST_F(MainWindowTest, CtrlTabInAnInputWindowLeavesThePagesAlone) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    HWND keyWindow = nullptr;
    int selectedDuring = -1;
    WaitForWindow();
    SelectTab(1);
    m_driver.Do("open the key window", [&] {
        ::PostMessageW(m_dlg.Page(1), WM_COMMAND, MAKEWPARAM(IDC_KEYCONFIG, BN_CLICKED),
                       reinterpret_cast<LPARAM>(m_dlg.Control(1, IDC_KEYCONFIG)));
    });
    m_driver.WaitFor("key window in front", [&] {
        keyWindow = ::GetForegroundWindow();
        return keyWindow != m_dlg.m_hWnd && keyWindow != nullptr &&
               ::GetWindow(keyWindow, GW_OWNER) == m_dlg.m_hWnd;
    });
    AddPageKeySteps(m_driver, &m_dlg.m_hWnd, &selectedDuring);
    m_driver.Do("close the key window", [&] { ::PostMessageW(keyWindow, WM_COMMAND, IDCANCEL, 0); })
        .WaitFor("key window gone", [&] { return !::IsWindow(keyWindow); });
    PostClose();
    RunMainWindow();
    EXPECT_EQ(selectedDuring, 1);
}

} // namespace
