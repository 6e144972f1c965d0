/*
 * Lets key-window tests read and write g_config's KeyAssign as a fixed-size array, read the row
 * labels the dialog shows, and make one key change the way a user would. AddCaptureSteps queues
 * waits and actions on a ModalDriver, and they must happen in order. The key window must be
 * visible before its change button is clicked. The capture window must be visible and in the
 * foreground before the press is sent. The steps end only once the capture window has closed
 * again.
 */
#include "tests/input/KeyWindowSteps.h"

#include <algorithm>
#include <utility>

#include "tests/input/InputDialogFixture.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"

const Keys kDefaultKeys = {0x26, 0x57, 0x28, 0x53, 0x25, 0x41, 0x27, 0x44,
                           0x31, 0x5A, 0x32, 0x58, 0x33, 0x43, 0x34, 0x56};

Keys ConfigKeys() {
    Keys keys;
    std::copy(std::begin(g_config.KeyAssign), std::end(g_config.KeyAssign), keys.begin());
    return keys;
}

void SetConfigKeys(const Keys& keys) {
    std::copy(keys.begin(), keys.end(), g_config.KeyAssign);
}

Labels ShownLabels(HWND dialog) {
    Labels labels;
    for (int row = 0; row < CDlgKeyConfig::kRowCount; ++row)
        labels[row] = WindowTextSjis(::GetDlgItem(dialog, CDlgKeyConfig::kRows[row].labelId));
    return labels;
}

HWND CaptureWindow() {
    HWND japanese = FindThreadWindow("キーボードキー設定");
    return japanese != nullptr ? japanese : FindThreadWindow("Set a keyboard key");
}

void ClickButton(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void AddCaptureSteps(ModalDriver& driver, CDlgKeyConfig& dlg, int row,
                     std::function<void()> press) {
    // dlg is captured by reference, so it must outlive the driver's run; row is copied. The
    // foreground wait looks CaptureWindow up on each poll because the capture window only appears
    // after the click. Its BringToForeground result gates the press, so the key reaches the
    // capture window and not the dialog.
    driver.WaitFor("key window shown", [&dlg] { return Shown(dlg.m_hWnd); })
        .Do("click change",
            [&dlg, row] { ClickButton(dlg.m_hWnd, CDlgKeyConfig::kRows[row].buttonId); })
        .WaitFor("capture window in the foreground",
                 [] { return Shown(CaptureWindow()) && BringToForeground(CaptureWindow()); })
        .Do("press", std::move(press))
        .WaitFor("capture window gone", [] { return CaptureWindow() == nullptr; });
}
