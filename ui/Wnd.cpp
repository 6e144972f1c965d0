/*
 * Implements the window object: a permanent map from each handle to its owning object, per-object
 * wrappers for handles that have no object, thin forwards to the W functions with Shift-JIS
 * conversion, and message dispatch. OnWndMsg records the message being handled so that Default()
 * can replay it, runs the message tables, and hands any unhandled WM_COMMAND to the application
 * object.
 */
#include "ui/Wnd.h"

#include <string>
#include <unordered_map>

#include "ui/MessageBox.h"
#include "ui/TextCodec.h"
#include "ui/WinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
// One user-interface thread: a plain map is enough.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
} // namespace

CWnd::~CWnd() {
    // If the object stayed in the map, FromHandlePermanent could hand out a pointer to a destroyed
    // object.
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    const auto& map = PermanentMap();
    const auto found = map.find(hWnd);
    return found == map.end() ? nullptr : found->second;
}

BOOL CWnd::Attach(HWND hWnd) {
    // Refuses a null handle, an object that is already attached, and a handle another object
    // already owns, so one handle never maps to two objects.
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    PermanentMap()[hWnd] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto& map = PermanentMap();
        const auto found = map.find(hWnd);
        // Only an entry that points at this object is erased, so detaching never removes another
        // object's entry.
        if (found != map.end() && found->second == this)
            map.erase(found);
    }
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::OnWindowGone() {
    Detach();
    // The wrappers stay owned by this object, but their handles are cleared, so a later call
    // through one passes a null handle rather than one that may have been reused.
    for (auto& wrapper : m_wrappers)
        wrapper.second->m_hWnd = nullptr;
}

CWnd* CWnd::Wrap(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    // A window that has its own object is returned as that object and never wrapped, so its
    // overrides and its state are used.
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    // There is one wrapper per handle: it is created on the first request and reused after that,
    // so repeated GetDlgItem calls for one control return the same pointer.
    std::unique_ptr<CWnd>& wrapper = m_wrappers[hWnd];
    if (!wrapper)
        wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hWnd; // the handle may have been reused since it was last wrapped
    return wrapper.get();
}

CWnd* CWnd::GetDlgItem(int id) {
    return Wrap(::GetDlgItem(m_hWnd, id));
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(::SendMessageW(
        m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void CWnd::SetWindowText(const char* text) {
    ::SetWindowTextW(m_hWnd, SjisToUtf16(text ? text : "").c_str());
}

void CWnd::GetWindowText(CString& text) const {
    // The buffer gets one extra unit for the terminator, and the text is then cut to what
    // GetWindowTextW actually copied, which is 0 on failure.
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(m_hWnd, wide.data(), length + 1);
    wide.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    text = Utf16ToSjis(wide).c_str();
}

CWnd* CWnd::GetParent() {
    return Wrap(::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() {
    HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    // GA_ROOT gives the window itself when it is top-level; returning this then needs no wrapper,
    // even when this object is not in the map.
    return top == m_hWnd ? this : Wrap(top);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (!caption) {
        CWinApp* app = AfxGetApp();
        caption = app ? app->m_pszAppName : nullptr;
    }
    const std::wstring wideText = SjisToUtf16(text ? text : "");
    const std::wstring wideCaption = SjisToUtf16(caption ? caption : "");
    return CMessageBox::Show(m_hWnd, wideText, wideCaption, type);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(MSG* msg) {
    // For a pop-up, GetParent gives the owner, so the walk follows owners too. Windows that have
    // only a wrapper are not in the map and are skipped.
    for (HWND hWnd = msg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::Default() {
    if (!m_current)
        return 0;
    return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    return DispatchMessageTable(WM_COMMAND, wParam, lParam, &ignored) ? TRUE : FALSE;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Saving and restoring the outer record lets a handler that sends another message to this
    // window still call Default() for its own message afterwards.
    const CurrentMessage current{message, wParam, lParam};
    const CurrentMessage* outer = m_current;
    m_current = &current;
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam) != FALSE;
        if (handled)
            *result = 0; // a command's handler returns nothing
    } else {
        handled = DispatchMessageTable(message, wParam, lParam, result);
    }
    m_current = outer;
    // For example, ID_HELP with no entry in this window's tables goes to the application, whose
    // table runs OnHelp. The command id is the low word of wParam and the notification code is the
    // high word.
    if (!handled && message == WM_COMMAND) {
        CWinApp* app = AfxGetApp();
        handled = app && app->OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
        if (handled)
            *result = 0;
    }
    return handled;
}
