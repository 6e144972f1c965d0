#pragma once
// Shared by the main window tests: a game folder with crafted files, g_config loaded from
// it as at start-up, the main window run modally under a script, and its pages' controls.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "app/DlgMain.h"
#include "pages/CfgDialogBase.h"
#include "tests/support/GameDir.h"
#include "tests/support/win/MessageBoxWatcher.h"
#include "tests/support/win/ModalDriver.h"

// CDlgMain with its pages in reach.
class TestDlgMain : public CDlgMain {
  public:
    HWND Page(int index) const { return m_pages[index] ? m_pages[index]->GetSafeHwnd() : nullptr; }
    HWND Control(int page, int id) const { return ::GetDlgItem(Page(page), id); }
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the game folder (e.g. one without `system`).
    void UseGameDir(GameDir::SystemFolder folder);
    // The program's end as it makes it (the lock let go), then the game folder goes.
    void LeaveGameDir();
    // Both files from words; the record then loads them as the program would at start.
    void WriteFiles(std::uint32_t flags1, std::uint32_t flags2, std::uint32_t extra = 0x5EED0000);
    void LoadRecord();

    // Runs the window with the script in m_driver; fails the test on a script failure.
    INT_PTR RunMainWindow();

    // Steps: the window is up (visible, the boxes of its start-up answered).
    void WaitForWindow();
    void SelectTab(int index);
    // Step: close by posting the Cancel command, as Escape on the window would; last step.
    void PostClose();

    std::unique_ptr<GameDir> m_dir;
    TestDlgMain m_dlg;
    ModalDriver m_driver;
    // Answers nothing by itself: steps press the buttons.
    MessageBoxWatcher m_boxes{0};
};

// A check box's state: 1 checked, 0 not.
int Checked(HWND box);
void SetChecked(HWND box, bool checked);
// Steps that press `button` of the next message box and wait for it to go; an answer
// that closes the main window ends the script (no loop is left to run more steps).
void AnswerNextBox(ModalDriver& driver, MessageBoxWatcher& boxes, int button,
                   bool closesWindow = false);
