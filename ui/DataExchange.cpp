#include "ui/DataExchange.h"

#include "ui/Wnd.h"

namespace {
HWND Control(CDataExchange* pDX, int id) {
    return ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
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
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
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
