#include "ui/Dialog.h"

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/FontFallback.h"
#include "ui/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {
// The dialog being created: DialogProc binds it to the first message of the new window,
// which may come before WM_INITDIALOG.
CDialog* g_creating = nullptr;

std::string g_modalFailure;

std::string ErrorText(const char* call, DWORD error) {
    return std::string(call) + " failed, error " + std::to_string(error);
}

// Messages whose result a dialog procedure returns directly instead of DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}
} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // The window must not call back into an object that is going away.
    if (HWND hWnd = Detach())
        ::DestroyWindow(hWnd);
}

const MessageTable* CDialog::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnCommandEntry(IDOK, &CDialog::OnOK),
        OnCommandEntry(IDCANCEL, &CDialog::OnCancel),
        OnMessageEntry(WM_HELP, &CDialog::OnHelpRequest),
    };
    static const MessageTable table(CWnd::GetMessageTable(), entries);
    return &table;
}

HWND CDialog::CreateFromTemplate(HWND parentOrOwner) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    // The template in the resource language in use (CResourceLanguage). One whose font
    // lacks the glyphs of its texts is created from a copy that names a face that has them
    // (CFontFallback); any other from the resource itself.
    const CDialogTemplate resource = CDialogTemplate::Load(module, m_nIDTemplate);
    const std::optional<std::wstring> face = CFontFallback::FaceFor(resource);
    const CDialogTemplate copy = face ? resource.WithFace(*face) : CDialogTemplate();
    const CDialogTemplate& used = copy.IsValid() ? copy : resource;

    if (!used.IsValid()) {
        if (m_inModalLoop && !m_recreating)
            SayModalFailure("dialog template " + std::to_string(m_nIDTemplate) + " not found");
        return nullptr;
    }
    CDialog* outer = g_creating;
    g_creating = this;
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    ::SetLastError(0);
    HWND hWnd = ::CreateDialogIndirectParamW(module, used.Get(), parentOrOwner, DialogProc, self);
    if (!hWnd && m_inModalLoop && !m_recreating)
        SayModalFailure(ErrorText("CreateDialogIndirectParamW", ::GetLastError()));
    g_creating = outer;
    return hWnd;
}

BOOL CDialog::RecreateWindow() {
    if (!m_hWnd)
        return FALSE;
    RECT place;
    ::GetWindowRect(m_hWnd, &place);
    const bool child = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD) != 0;
    HWND parentOrOwner = child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (child)
        ::MapWindowPoints(nullptr, parentOrOwner, reinterpret_cast<POINT*>(&place), 2);
    const HWND old = Detach();
    m_recreatedAt = POINT{place.left, place.top};
    m_recreating = true;
    const HWND made = CreateFromTemplate(parentOrOwner);
    m_recreating = false;
    if (!made) {
        Attach(old);
        return FALSE;
    }
    // The new window is shown (and so active) before the old one goes, so activation
    // stays with this dialog.
    if (!child && ::IsWindowVisible(made))
        ::SetActiveWindow(made);
    ::DestroyWindow(old);
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd)
        return FALSE;
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    return CreateFromTemplate(parent ? parent->m_hWnd : nullptr) != nullptr;
}

HWND CDialog::FindModalOwner() const {
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd && app->m_pMainWnd != this)
            parent = app->m_pMainWnd->m_hWnd;
    }
    return parent ? ::GetAncestor(parent, GA_ROOT) : nullptr;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) {
        SayModalFailure("the window is open already");
        return -1;
    }
    const HWND owner = FindModalOwner();
    m_inModalLoop = true;
    m_endModal = false;
    m_modalResult = -1;
    g_modalFailure.clear();
    if (!CreateFromTemplate(owner) || !m_hWnd) {
        m_inModalLoop = false;
        return -1;
    }
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);
    // Like DialogBox: shown whether or not the template says visible.
    if (!m_endModal && m_hWnd && !::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_SHOWNORMAL);

    RunModalLoop();
    if (m_endModal)
        g_modalFailure.clear();
    else if (g_modalFailure.empty())
        SayModalFailure("the window went away without EndDialog");

    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    if (m_hWnd)
        DestroyWindow();
    m_inModalLoop = false;
    return m_modalResult;
}

void CDialog::RunModalLoop() {
    MSG msg;
    while (!m_endModal && m_hWnd) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // Leave every loop up to the one that owns the quit.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_modalResult = -1;
            SayModalFailure("a WM_QUIT (exit code " + std::to_string(msg.wParam) +
                            ") ended the loop");
            return;
        }
        if (got == -1) {
            SayModalFailure(ErrorText("GetMessageW", ::GetLastError()));
            return;
        }
        if (WalkPreTranslateTree(&msg))
            continue;
        if (m_hWnd && ::IsDialogMessageW(m_hWnd, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

const std::string& CDialog::LastModalFailure() {
    return g_modalFailure;
}

void CDialog::SayModalFailure(std::string why) {
    g_modalFailure = std::move(why);
    ::OutputDebugStringA(("DoModal: " + g_modalFailure + "\n").c_str());
}

void CDialog::EndDialog(int result) {
    if (m_inModalLoop) {
        m_modalResult = result;
        m_endModal = true;
        // Wake the loop should this come from inside a sent message.
        if (m_hWnd)
            ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::OnHelpRequest(WPARAM, LPARAM) {
    // F1: the help command, routed like any other command (ends at CWinApp::OnHelp).
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
    return TRUE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG pending{};
    pending.hwnd = m_hWnd;
    pending.message = message;
    pending.wParam = wParam;
    pending.lParam = lParam;
    const MSG* outer = m_defaultPending;
    m_defaultPending = &pending;
    const LRESULT result = ::DefDlgProcW(m_hWnd, message, wParam, lParam);
    m_defaultPending = outer;
    return result;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = static_cast<CDialog*>(FromHandlePermanent(hWnd));
    if (!dialog) {
        if (g_creating)
            dialog = g_creating;
        else if (message == WM_INITDIALOG)
            dialog = reinterpret_cast<CDialog*>(lParam);
        if (!dialog)
            return FALSE;
        g_creating = nullptr;
        dialog->Attach(hWnd);
    }
    return dialog->OnDialogMessage(message, wParam, lParam);
}

INT_PTR CDialog::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_defaultPending && m_defaultPending->message == message &&
        m_defaultPending->wParam == wParam && m_defaultPending->lParam == lParam) {
        // DefDlgProcW asking us first, on behalf of Default(): let it do its own work.
        m_defaultPending = nullptr;
        return FALSE;
    }
    if (message == WM_INITDIALOG) {
        // A re-created window stands where the one it replaces stood, before it shows.
        if (m_recreating)
            ::SetWindowPos(m_hWnd, nullptr, m_recreatedAt.x, m_recreatedAt.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return OnInitDialog();
    }

    LRESULT result = 0;
    const bool handled = OnWndMsg(message, wParam, lParam, &result);
    if (message == WM_NCDESTROY)
        OnWindowGone();
    if (!handled)
        return FALSE;
    if (ReturnsResultDirectly(message))
        return static_cast<INT_PTR>(result);
    if (m_hWnd)
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}
