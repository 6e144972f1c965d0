// Start-up of the main window: load warnings, tabs and pages, the one visible page.

#include <windows.h>

#include <commctrl.h>

#include "config/ConfigData.h"
#include "pages/DlgOther.h"
#include "pages/DlgPage1.h"
#include "pages/DlgPage2.h"
#include "pages/DlgPage3.h"
#include "res/resource.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

namespace {

// Exact texts the warning boxes must carry. When both files fail to load, the config.dat warning
// must come first.
const char kConfigWarning[] = "system/config.dat の読み込みに失敗しました";
const char kConfig2Warning[] = "system/config2.dat の読み込みに失敗しました";

// For each combination of missing files there must be one warning per missing file, in file order,
// each shown while the main window is still hidden.
TEST_F(MainWindowTest, LoadWarningsComeBeforeTheWindowInFileOrder) {
    struct Case {
        const char* what;
        bool configPresent, config2Present;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"both files", true, true, {}},
        {"config.dat missing", false, true, {kConfigWarning}},
        {"config2.dat missing", true, false, {kConfig2Warning}},
        {"both missing", false, false, {kConfigWarning, kConfig2Warning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh game folder with both files written, then deletes the ones
        // the case lists as missing.
        UseGameDir(GameDir::SystemFolder::Present);
        WriteFiles(0, 0);
        if (!c.configPresent)
            std::filesystem::remove(m_dir->SystemPath("config.dat"));
        if (!c.config2Present)
            std::filesystem::remove(m_dir->SystemPath("config2.dat"));
        LoadRecord();

        TestDlgMain dlg;
        ModalDriver driver;
        MessageBoxWatcher boxes(0);
        std::vector<bool> windowVisibleAtBox;
        HWND answered = nullptr;
        // One answer step and one wait-until-gone step are queued per expected warning. Waiting
        // for the box to close stops the next step from seeing the same box again as a new one.
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            driver.WaitFor("warning", [&] { return boxes.OpenBox() != nullptr; })
                .Do("note and answer",
                    [&] {
                        // Visibility is noted while the box is open and checked only after the
                        // window has closed.
                        windowVisibleAtBox.push_back(::IsWindowVisible(dlg.m_hWnd) != FALSE);
                        answered = boxes.OpenBox();
                        MessageBoxWatcher::Press(answered, IDOK);
                    })
                .WaitFor("warning gone", [&] { return !::IsWindow(answered); });
        }
        // Once the last warning is answered, the window must appear; posting IDCANCEL then ends
        // DoModal with IDCANCEL.
        driver.WaitFor("window shown", [&] { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); })
            .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Succeeded()) << driver.Failure();

        // An assertion, not an expectation, so the indexing below stays in range; with no missing
        // file, no box may appear at all.
        ASSERT_EQ(boxes.Boxes().size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const MessageBoxRecord& box = boxes.Boxes()[i];
            EXPECT_EQ(box.caption, "警告");
            EXPECT_EQ(box.text, c.texts[i]);
            EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
            EXPECT_FALSE(box.hasIcon);
            EXPECT_NE(box.owner, nullptr);
            EXPECT_FALSE(windowVisibleAtBox[i]) << "warnings come before the window shows";
        }
    }
}

TEST_F(MainWindowTest, OpensWithFourTabsAndOnlyTheFirstPageShown) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    std::vector<std::string> tabTexts;
    std::vector<bool> visible;
    // Page rectangles are converted from screen coordinates into the dialog's client coordinates;
    // the two points passed are the top-left and bottom-right corners.
    RECT pageRect[4] = {};
    HICON bigIcon = nullptr, smallIcon = nullptr;
    WaitForWindow();
    m_driver.Do("look", [&] {
        HWND tab = ::GetDlgItem(m_dlg.m_hWnd, IDC_TAB);
        for (int i = 0; i < 4; ++i) {
            wchar_t text[64] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            ::SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            // The tab text is converted back from UTF-16 so it can be compared with the narrow
            // literals below.
            tabTexts.push_back(Utf16ToSjis(text));
            visible.push_back(::IsWindowVisible(m_dlg.Page(i)) != FALSE);
            ::GetWindowRect(m_dlg.Page(i), &pageRect[i]);
            ::MapWindowPoints(nullptr, m_dlg.m_hWnd, reinterpret_cast<POINT*>(&pageRect[i]), 2);
        }
        // Both icon sizes must return the same non-null handle.
        bigIcon = reinterpret_cast<HICON>(::SendMessageW(m_dlg.m_hWnd, WM_GETICON, ICON_BIG, 0));
        smallIcon =
            reinterpret_cast<HICON>(::SendMessageW(m_dlg.m_hWnd, WM_GETICON, ICON_SMALL, 0));
    });
    // The look step is queued before the close, so it runs while the window is still open.
    PostClose();
    RunMainWindow();

    EXPECT_EQ(tabTexts, (std::vector<std::string>{"描画設定", "ゲーム設定", "システム設定",
                                                  "システム設定(2)"}));
    EXPECT_EQ(visible, (std::vector<bool>{true, false, false, false}));
    for (int i = 0; i < 4; ++i) {
        // Placed at a fixed pixel offset of the client area.
        EXPECT_EQ(pageRect[i].left, 20) << i;
        EXPECT_EQ(pageRect[i].top, 35) << i;
    }
    EXPECT_NE(bigIcon, nullptr);
    EXPECT_EQ(bigIcon, smallIcon);
    // A start with both files present must show no message box.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// After each tab selection exactly one page must be visible. An edit on page 0 must survive every
// page switch, and it reaches g_config only after the window closes.
TEST_F(MainWindowTest, SelectingATabShowsExactlyItsPageAndKeepsEdits) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    std::vector<std::vector<bool>> shown;
    // Tab 3 is selected twice and tab 0 is selected last, so five snapshots are expected.
    const int order[] = {2, 3, 1, 0, 3};
    WaitForWindow();
    m_driver.Do("edit page 1", [&] { SetChecked(m_dlg.Control(0, IDC_FULLSCREEN), true); });
    for (int tab : order) {
        SelectTab(tab);
        m_driver.Do("look", [&] {
            std::vector<bool> v;
            for (int i = 0; i < 4; ++i)
                v.push_back(::IsWindowVisible(m_dlg.Page(i)) != FALSE);
            shown.push_back(v);
        });
    }
    m_driver.Do("nothing stored yet", [&] { EXPECT_EQ(g_config.GetFullScreen(), 0); });
    m_driver.Do("edit still there",
                [&] { EXPECT_EQ(Checked(m_dlg.Control(0, IDC_FULLSCREEN)), 1); });
    PostClose();
    RunMainWindow();

    ASSERT_EQ(shown.size(), 5u);
    for (std::size_t s = 0; s < shown.size(); ++s)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown[s][i], i == order[s]) << "after selecting " << order[s];
    EXPECT_EQ(g_config.GetFullScreen(), 1);
}

// Each page must be a permanently attached MFC object derived from CCfgDialogBase, in tab order.
// FromHandlePermanent returns null for a handle that is only temporarily wrapped.
TEST_F(MainWindowTest, PagesCarryTheirClassRecords) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    std::vector<std::string> names;
    WaitForWindow();
    m_driver.Do("look", [&] {
        for (int i = 0; i < 4; ++i) {
            CWnd* page = CWnd::FromHandlePermanent(m_dlg.Page(i));
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CCfgDialogBase)));
            names.push_back(page->GetRuntimeClass()->m_lpszClassName);
        }
    });
    PostClose();
    RunMainWindow();
    EXPECT_EQ(names,
              (std::vector<std::string>{"CDlgPage1", "CDlgPage2", "CDlgPage3", "CDlgOther"}));
}

// The cases match (client - icon + 1) / 2 with division truncating toward zero. Client 0 gives -31
// / 2 = -15 rather than -16, and client 30 gives -1 / 2 = 0.
TEST(MainWindowPainting, MinimisedIconIsCentredTruncatingTowardZero) {
    const struct {
        int client, icon, offset;
    } cases[] = {{100, 32, 34}, {30, 32, 0}, {32, 32, 0}, {33, 32, 1}, {0, 32, -15}, {101, 32, 35}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgMain::IconOffset(c.client, c.icon), c.offset) << c.client;
}

} // namespace
