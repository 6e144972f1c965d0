#pragma once
// CWnd: a window object over an HWND. Texts cross this interface as Shift-JIS and reach
// Windows through the W functions (ui/TextCodec).
//
// Objects that own their window (dialogs) are entered in a permanent HWND -> CWnd map
// while the window exists; FromHandlePermanent() finds them, and the modal loop uses it
// to offer messages to PreTranslateMessage(). GetDlgItem() and GetParent() hand out
// wrappers for windows that have no object of their own: such a wrapper belongs to the
// object that handed it out and stays valid as long as that object lives.
//
// Note: many member names here (SendMessage, SetWindowText, MessageBox, ...) are also
// <windows.h> macros that add a W; declarations and calls are renamed alike, so nothing
// changes for callers, and the implementations call the W functions explicitly.

#include <windows.h>

#include <map>
#include <memory>

#include "ui/CmdTarget.h"
#include "ui/String.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
  public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The object that owns `hWnd`'s window procedure or was attached to it, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Enters this object in the permanent map for `hWnd`; Detach() undoes it. An object
    // attached to a window it did not create must be detached before the window goes.
    BOOL Attach(HWND hWnd);
    HWND Detach();

    HWND GetSafeHwnd() const { return m_hWnd; }
    CWnd* GetDlgItem(int id);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void GetClientRect(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL ShowWindow(int command);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    HICON SetIcon(HICON icon, BOOL bigIcon);

    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;

    // Parent (owner, for a pop-up); null when there is none.
    CWnd* GetParent();
    // The first top-level window up the parent chain: this window when it is top-level.
    CWnd* GetTopLevelParent();

    // A box owned by this window (CMessageBox: in a face that has the text's glyphs). A
    // null caption shows the application's name.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    virtual BOOL DestroyWindow();
    // Called by the modal loop before a message is dispatched, for its target window and
    // then each parent; TRUE means handled: nobody else sees the message.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Offers `msg` to the PreTranslateMessage of its target's object and then of each
    // parent's (owner's, for pop-ups) object, up to the top; TRUE when one handled it.
    static BOOL WalkPreTranslateTree(MSG* msg);

    // Runs the default processing of the message being handled and returns its result.
    LRESULT Default();

  protected:
    // Handlers that only want the default processing, for use in message tables.
    void OnPaint() { Default(); }
    void OnDestroy() { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }

    // Table dispatch, and WM_COMMAND that no table of this window handles goes on to the
    // application object (so ID_HELP reaches CWinApp::OnHelp).
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Every WM_COMMAND passes here first: a window that must see all of its controls'
    // notifications, whichever entry handles them, overrides it and calls the base, which
    // runs this window's tables; TRUE when one handled the command.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The window class's own processing, which Default() runs.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Forgets the window after WM_NCDESTROY: leaves the map, clears m_hWnd.
    void OnWindowGone();
    // The permanent object for `hWnd`, or a wrapper owned by this object.
    CWnd* Wrap(HWND hWnd);

  private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const CurrentMessage* m_current = nullptr;
    std::map<HWND, std::unique_ptr<CWnd>> m_wrappers;
};
