#pragma once
// CDialog: a dialog from a template in the executable, modal (DoModal) or modeless
// (Create), with data exchange between members and controls (DoDataExchange/UpdateData).
//
// DoModal runs our own modal loop rather than the platform's DialogBox, so that every
// key reaches PreTranslateMessage before the dialog manager sees it (the key capture
// window relies on this). The loop:
//   - owner = top-level ancestor of the parent (or of the application's main window when
//     there is no parent); the dialog is created modeless, owned by it, and the owner is
//     disabled while the loop runs;
//   - each message goes to PreTranslateMessage of its target's object and of each parent's
//     (CWnd::WalkPreTranslateTree), then to IsDialogMessageW of this dialog, and only if
//     nobody took it to TranslateMessage/DispatchMessageW;
//   - a WM_QUIT is posted again and ends the loop (DoModal then returns -1), so enclosing
//     loops end too;
//   - at the end the owner is enabled again before the window is destroyed, so activation
//     returns to it, then the virtual DestroyWindow() runs.
// Modal loops nest: each DoModal ends only through its own dialog's EndDialog.
//
// Fonts: a dialog is created from its template resource, unless the template's font has
// no glyphs for the template's texts (a fresh Wine prefix has no Japanese "MS Shell Dlg");
// then from a copy of the template that names an installed face that has them
// (CFontFallback), so the layout still comes from the template font and DPI changes
// still rescale it.
//
// Defaults: OnInitDialog exchanges members into controls; OnOK exchanges controls into
// members and ends with IDOK; OnCancel ends with IDCANCEL. IDOK and IDCANCEL commands
// reach OnOK/OnCancel through CDialog's message table, so a derived table entry for IDOK
// or IDCANCEL takes precedence. Escape and the close box arrive as IDCANCEL; Enter as IDOK
// (or as the default push button's command).
//
// Tab pages: child dialogs created with Create(templateId, mainDialog). Their owner gives
// them WS_EX_CONTROLPARENT so that the top-level dialog manager walks into them with Tab;
// since the modal loop hands keys to IsDialogMessageW of the top-level dialog, Enter and
// Escape inside a page then act on the top-level dialog, not on the page.

#include <windows.h>

#include <string>

#include "ui/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
  public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless: creates the window from the template with `parent` as parent (a child
    // template) or owner (a pop-up template). FALSE when the window could not be created.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: the code given to EndDialog, or -1 when the window could not be created or the
    // loop was left because of WM_QUIT.
    virtual INT_PTR DoModal();
    // Why the latest DoModal of the process returned -1 without EndDialog, with the error
    // code of the call that failed; empty when it ended through EndDialog. The same line
    // goes to the debugger's output.
    static const std::string& LastModalFailure();

    // Modal: sets the result and ends the loop. Modeless: hides the window.
    virtual void EndDialog(int result);
    // Runs DoDataExchange in one direction: TRUE controls -> members, FALSE members -> controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    // The dialog class's own painting: the default processing.
    void OnPaint() { Default(); }

    // Replaces this dialog's window by a new one made from its template, in the resource
    // language now in use, at the same place; OnInitDialog runs for it, and a modal loop
    // goes on with it. The old window and its controls are destroyed: whatever lives in
    // them (child dialogs, control states) must have been taken out first. FALSE when the
    // new window could not be made; the old one then stays.
    BOOL RecreateWindow();

    const MessageTable* GetMessageTable() const override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

  private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND parentOrOwner);
    HWND FindModalOwner() const;
    void RunModalLoop();
    static void SayModalFailure(std::string why);
    LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);

    bool m_recreating = false;
    POINT m_recreatedAt = {};
    bool m_inModalLoop = false;
    bool m_endModal = false;
    INT_PTR m_modalResult = -1;
    // Set while Default() runs DefDlgProcW: its call back into DialogProc for the same
    // message must fall through to the default processing.
    const MSG* m_defaultPending = nullptr;
};
