// The application object's start-up sequence, icons, painting and message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/win/MessageBoxWatcher.h"
#include "tests/support/win/ModalDriver.h"
#include "tests/support/win/WinTestUtil.h"
#include "tests/ui/ui_test_ids.h"
#include "ui/Dialog.h"
#include "ui/PaintDC.h"
#include "ui/WinApp.h"

namespace {

// A CWinApp whose start-up hooks log their calls; when InitInstance succeeds it first posts
// WM_QUIT, so Run returns at once with m_quitCode.
class CScriptedApp : public CWinApp {
  public:
    using CWinApp::CWinApp;
    BOOL m_initResult = FALSE;
    int m_quitCode = 0;
    std::vector<std::string> m_calls;

    BOOL InitInstance() override {
        m_calls.push_back("InitInstance");
        // The quit message is queued before Run starts, so Run's loop ends on its first message
        // with this code.
        if (m_initResult)
            ::PostQuitMessage(m_quitCode);
        return m_initResult;
    }
    int Run() override {
        m_calls.push_back("Run");
        return CWinApp::Run();
    }
    int ExitInstance() override {
        m_calls.push_back("ExitInstance");
        return CWinApp::ExitInstance();
    }
};

using Calls = std::vector<std::string>;

TEST(WinApp, ConstructionMakesTheApplicationObject) {
    // Outside any CWinApp's lifetime AfxGetApp gives null, both before and after the scope.
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        AfxEnableControlContainer();
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(WinApp, StartUpWithoutRunWhenInitInstanceFails) {
    CScriptedApp app;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // InitInstance returns FALSE, so AfxWinMain skips Run but still calls ExitInstance, and
    // returns 0.
    EXPECT_EQ(AfxWinMain(instance), 0);
    EXPECT_EQ(app.m_calls, (Calls{"InitInstance", "ExitInstance"}));
    EXPECT_EQ(app.m_hInstance, instance);
    // With no name given, the application name is taken from the executable.
    EXPECT_STREQ(app.m_pszAppName, "qv_ui_tests"); // from the executable
}

TEST(WinApp, StartUpRunsTheLoopUntilQuitAndExitsWithItsCode) {
    CScriptedApp app("名前");
    app.m_initResult = TRUE;
    app.m_quitCode = 3;
    // AfxWinMain returns the WM_QUIT code that Run received.
    EXPECT_EQ(AfxWinMain(::GetModuleHandleW(nullptr)), 3);
    EXPECT_EQ(app.m_calls, (Calls{"InitInstance", "Run", "ExitInstance"}));
    EXPECT_STREQ(app.m_pszAppName, "名前");
}

TEST(WinApp, WithoutApplicationObjectStartUpFails) {
    // With no CWinApp alive, AfxWinMain returns -1.
    EXPECT_EQ(AfxWinMain(::GetModuleHandleW(nullptr)), -1);
}

TEST(WinApp, LoadIconGivesTheSharedStandardSizeIcon) {
    CWinApp app;
    const HICON icon = app.LoadIcon(IDI_UI_TEST);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(app.LoadIcon(IDI_UI_TEST), icon); // shared: the same handle every time
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP bitmap{};
    ::GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    // The mask bitmap's width shows the icon was loaded at the system's standard icon size.
    EXPECT_EQ(bitmap.bmWidth, ::GetSystemMetrics(SM_CXICON));
    ::DeleteObject(info.hbmMask);
    // GetIconInfo hands over bitmaps that the caller deletes; a monochrome icon has no colour
    // bitmap.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    // An id with no matching icon resource gives null.
    EXPECT_EQ(app.LoadIcon(IDD_UI_MISSING), nullptr);
}

// Paints the test icon at (200, 150), clear of the template's button, through CPaintDC.
class CIconDlg : public CDialog {
  public:
    CIconDlg() : CDialog(IDD_UI_HOST) {}
    HICON m_icon = nullptr;
    int m_paints = 0;
    BOOL m_drawn = FALSE;

  protected:
    // Extends the base dialog's message table with a WM_PAINT entry; the static table is built
    // once and chains to CDialog's table.
    const MessageTable* GetMessageTable() const override {
        static const MessageEntry entries[] = {OnMessageEntry(WM_PAINT, &CIconDlg::OnPaint)};
        static const MessageTable table(CDialog::GetMessageTable(), entries);
        return &table;
    }
    void OnPaint() {
        ++m_paints;
        CPaintDC dc(this);
        // m_drawn keeps DrawIcon's result so the test can check that the call succeeded.
        m_drawn = dc.DrawIcon(200, 150, m_icon);
    }
};

TEST(PaintDC, PaintsAndValidatesTheWindow) {
    CWinApp app;
    CIconDlg dlg;
    dlg.m_icon = app.LoadIcon(IDI_UI_TEST);
    ASSERT_TRUE(dlg.Create(IDD_UI_HOST));
    dlg.ShowWindow(SW_SHOW);
    ::UpdateWindow(dlg.m_hWnd);
    // Paints from the first show are discarded, so only the forced repaint is counted.
    dlg.m_paints = 0;
    ::InvalidateRect(dlg.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(dlg.m_hWnd);
    EXPECT_EQ(dlg.m_paints, 1);
    EXPECT_TRUE(dlg.m_drawn);
    // No update region remains, which shows CPaintDC's destructor ended the paint.
    EXPECT_FALSE(::GetUpdateRect(dlg.m_hWnd, nullptr, FALSE)); // EndPaint ran
    const HDC dc = ::GetDC(dlg.m_hWnd);
    // Samples the point 16 pixels right of and below where the icon was drawn and expects the test
    // icon's colour there.
    EXPECT_EQ(::GetPixel(dc, 200 + 16, 150 + 16), RGB(0x30, 0x60, 0xC0));
    ::ReleaseDC(dlg.m_hWnd, dc);
}

TEST(WindowIcon, SetIconGivesBackThePreviousOne) {
    CWinApp app;
    CDialog dlg(IDD_UI_HOST);
    ASSERT_TRUE(dlg.Create(IDD_UI_HOST));
    const HICON icon = app.LoadIcon(IDI_UI_TEST);
    // A fresh dialog has no icons, so the first big and small SetIcon calls both return null.
    EXPECT_EQ(dlg.SetIcon(icon, TRUE), nullptr);
    EXPECT_EQ(dlg.SetIcon(icon, FALSE), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_GETICON, ICON_BIG)), icon);
    // Clearing the big icon hands back the one that was set.
    EXPECT_EQ(dlg.SetIcon(nullptr, TRUE), icon);
}

TEST(MessageBox, JapaneseTextAndCaptionOwnedByTheWindow) {
    CWinApp app("アプリ");
    CDialog dlg(IDD_UI_HOST);
    ASSERT_TRUE(dlg.Create(IDD_UI_HOST));
    dlg.ShowWindow(SW_SHOW);
    MessageBoxWatcher watcher(IDOK);
    ModalDriver driver; // only a guard: the watcher answers each box at once
    driver.Start();
    // The watcher posts IDOK when the box is activated, so MessageBox returns IDOK without any
    // input.
    EXPECT_EQ(dlg.MessageBox("system/config.dat の読み込みに失敗しました", "警告", MB_OK), IDOK);
    EXPECT_EQ(dlg.MessageBox("本文", nullptr, MB_OKCANCEL | MB_ICONWARNING), IDOK);
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    const MessageBoxRecord& first = watcher.Boxes()[0];
    EXPECT_EQ(first.caption, "警告");
    EXPECT_EQ(first.text, "system/config.dat の読み込みに失敗しました");
    EXPECT_EQ(first.owner, dlg.m_hWnd);
    EXPECT_EQ(first.buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(first.hasIcon);
    const MessageBoxRecord& second = watcher.Boxes()[1];
    EXPECT_EQ(second.caption, "アプリ"); // no caption: the application's name
    // MB_OKCANCEL gives the buttons IDOK and IDCANCEL, recorded in id order.
    EXPECT_EQ(second.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    // MB_ICONWARNING adds an icon static that has a handle set.
    EXPECT_TRUE(second.hasIcon);
}

TEST(MessageBox, LeftOpenUntilAStepPressesAButton) {
    CDialog dlg(IDD_UI_HOST);
    ASSERT_TRUE(dlg.Create(IDD_UI_HOST));
    dlg.ShowWindow(SW_SHOW);
    // With answer 0 the watcher records the box but leaves it open for the driver's step.
    MessageBoxWatcher watcher(0);
    bool ownerEnabledDuring = true;
    ModalDriver driver;
    // The first tick that finds the box open runs the next step, from inside MessageBox's own
    // loop.
    driver.WaitFor("box open", [&] { return watcher.OpenBox() != nullptr; }).Do("press No", [&] {
        // Read while the box is up: the test expects the modal box to have disabled its owner.
        ownerEnabledDuring = ::IsWindowEnabled(dlg.m_hWnd);
        MessageBoxWatcher::Press(watcher.OpenBox(), IDNO);
    });
    driver.Start();
    // The box ends with the button the step pressed, IDNO.
    EXPECT_EQ(dlg.MessageBox("続けますか", "確認", MB_YESNO), IDNO);
    EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}

} // namespace
