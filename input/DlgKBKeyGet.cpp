#include "input/DlgKBKeyGet.h"

#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgKBKeyGet, CDialog)

namespace {
bool IsDown(int vk) {
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// The generic Shift/Ctrl/Alt codes become the left or right key's code. The left key is
// asked first, so the right one wins when both are down; when neither reports down the
// generic code stays. A refined code matches none of the later tests.
int RefineModifier(int code) {
    struct Pair {
        int generic, left, right;
    };
    static constexpr Pair kPairs[] = {
        {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
        {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
        {VK_MENU, VK_LMENU, VK_RMENU},
    };
    for (const Pair& pair : kPairs) {
        if (code != pair.generic)
            continue;
        if (IsDown(pair.left))
            code = pair.left;
        if (IsDown(pair.right))
            code = pair.right;
    }
    return code;
}
} // namespace

CDlgKBKeyGet::CDlgKBKeyGet(CWnd* parent) : CDialog(IDD_KBKEYGET, parent) {}

BOOL CDlgKBKeyGet::PreTranslateMessage(MSG* msg) {
    // Ordinary key-downs only: Alt alone and F10 come as WM_SYSKEYDOWN and keep their
    // system meaning. Escape goes on to the dialog manager, which makes it Cancel.
    // Taking the key here, before the dialog manager, is what lets Enter, Tab and the
    // arrows be captured like any other key.
    if (msg->message == WM_KEYDOWN && msg->wParam != VK_ESCAPE) {
        EndDialog(RefineModifier(static_cast<int>(msg->wParam & 0xFF)));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDlgKBKeyGet::PlaceBeside(const RECT& row) {
    m_row = row;
    m_placeBeside = true;
}

POINT CDlgKBKeyGet::BesidePosition(const RECT& row, SIZE size, const RECT& workArea) {
    // A small gap, so that the window's frame does not touch the row's button or label.
    constexpr int kGap = 4;
    POINT at = {row.right + kGap, (row.top + row.bottom - size.cy) / 2};
    if (at.x + size.cx > workArea.right) {
        at.x = row.left - kGap - size.cx;
        if (at.x < workArea.left) {
            at.x = row.left;
            at.y = row.bottom + kGap;
            if (at.y + size.cy > workArea.bottom)
                at.y = row.top - kGap - size.cy;
        }
    }
    if (at.x + size.cx > workArea.right)
        at.x = workArea.right - size.cx;
    if (at.x < workArea.left)
        at.x = workArea.left;
    if (at.y + size.cy > workArea.bottom)
        at.y = workArea.bottom - size.cy;
    if (at.y < workArea.top)
        at.y = workArea.top;
    return at;
}

BOOL CDlgKBKeyGet::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    if (m_placeBeside) {
        RECT window;
        ::GetWindowRect(m_hWnd, &window);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromRect(&m_row, MONITOR_DEFAULTTONEAREST), &monitor);
        const POINT at = BesidePosition(
            m_row, SIZE{window.right - window.left, window.bottom - window.top}, monitor.rcWork);
        ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
}

void CDlgKBKeyGet::OnCancel() {
    EndDialog(0);
}
