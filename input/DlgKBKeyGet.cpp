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

void CDlgKBKeyGet::OnCancel() {
    EndDialog(0);
}
