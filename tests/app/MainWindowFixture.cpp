#include "tests/app/MainWindowFixture.h"

#include <windows.h>

#include <commctrl.h>

#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "res/resource.h"

void MainWindowTest::SetUp() {
    m_dir = std::make_unique<GameDir>();
}

void MainWindowTest::TearDown() {
    m_driver.Stop();
    LeaveGameDir();
}

void MainWindowTest::LeaveGameDir() {
    // What the program does once its window has gone: it lets go of the folder's
    // lock file that a clean close kept (Wine removes a folder with
    // an open, locked file only slowly).
    g_windowSession.AtExit();
    m_dir.reset();
}

void MainWindowTest::UseGameDir(GameDir::SystemFolder folder) {
    LeaveGameDir();
    m_dir = std::make_unique<GameDir>(folder);
}

void MainWindowTest::WriteFiles(std::uint32_t flags1, std::uint32_t flags2, std::uint32_t extra) {
    Bytes config(192);
    for (std::size_t i = 0; i < 48; ++i)
        PutWord(config, 4 * i, 0x100 + static_cast<std::uint32_t>(i));
    m_dir->Write("config.dat", config);
    m_dir->Write("config2.dat", Config2(flags1, flags2, extra + 1, extra + 2, extra + 3));
}

void MainWindowTest::LoadRecord() {
    // As at process start: the start-up load, letting go of what an earlier close kept.
    g_windowSession.LoadAtStart();
}

INT_PTR MainWindowTest::RunMainWindow() {
    m_driver.Start();
    const INT_PTR result = m_dlg.DoModal();
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    m_driver.Stop();
    return result;
}

void MainWindowTest::WaitForWindow() {
    m_driver.WaitFor("main window shown", [this] {
        return m_dlg.m_hWnd != nullptr && ::IsWindowVisible(m_dlg.m_hWnd) &&
               m_boxes.OpenBox() == nullptr;
    });
}

void MainWindowTest::SelectTab(int index) {
    m_driver.Do("select tab " + std::to_string(index), [this, index] {
        // What a click on the tab does: the control moves its selection and tells its parent.
        HWND tab = ::GetDlgItem(m_dlg.m_hWnd, IDC_TAB);
        ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        NMHDR header = {tab, static_cast<UINT_PTR>(IDC_TAB), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(m_dlg.m_hWnd, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&header));
    });
}

void MainWindowTest::PostClose() {
    m_driver.Do("close", [this] { ::PostMessageW(m_dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
}

int Checked(HWND box) {
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void SetChecked(HWND box, bool checked) {
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void AnswerNextBox(ModalDriver& driver, MessageBoxWatcher& boxes, int button, bool closesWindow) {
    auto pressed = std::make_shared<HWND>(nullptr);
    driver.WaitFor("a message box", [&boxes] { return boxes.OpenBox() != nullptr; })
        .Do("answer it", [&boxes, pressed, button] {
            *pressed = boxes.OpenBox();
            MessageBoxWatcher::Press(*pressed, button);
        });
    if (!closesWindow)
        driver.WaitFor("the box gone", [pressed] { return !::IsWindow(*pressed); });
}
