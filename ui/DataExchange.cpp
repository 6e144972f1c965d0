#include "ui/DataExchange.h"

#include "ui/Wnd.h"

namespace {
HWND Control(CDataExchange* pDX, int id) {
    return ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
}

// An index without an item selects nothing. Windows clears the selection for it by
// itself; Wine's list keeps the old one, so say -1 outright.
int ShownIndex(HWND list, int index) {
    const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
    return index >= 0 && index < count ? index : -1;
}
} // namespace

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND control = Control(pDX, id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    else
        ::SendMessageW(control, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    HWND control = Control(pDX, id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)); // CB_ERR is -1
    else
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(ShownIndex(control, index)), 0);
}

void DDX_Text(CDataExchange* pDX, int id, CString& text) {
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(text);
    else
        control->SetWindowText(text);
}
