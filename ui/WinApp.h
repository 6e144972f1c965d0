#pragma once
// CWinApp: the application object. Exactly one exists at a time; its constructor makes it
// the one that AfxGetApp() returns. AfxWinMain (called by WinMain in qv_ui_main) runs
// InitInstance, then Run only when InitInstance returned TRUE, and returns ExitInstance's
// code.

#include <windows.h>

#include "ui/CmdTarget.h"
#include "ui/String.h"

#ifndef ID_HELP
#define ID_HELP 0xE146 // 57670, the standard help command
#endif

class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
  public:
    // Without a name the application takes the executable's file name, without extension.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    const char* m_pszAppName = nullptr;

    virtual BOOL InitInstance();
    // Its result is the process exit code: the WM_QUIT code when Run ran, else 0.
    virtual int ExitInstance();
    // A plain message loop until WM_QUIT; returns the quit code.
    virtual int Run();

    // Icon resource `id` of the executable at the standard icon size; a shared icon that
    // nobody destroys. Null when there is no such icon.
    HICON LoadIcon(UINT id) const;

    // Default help handler, reached by ID_HELP (F1): the program ships no help, so it
    // shows nothing.
    void OnHelp();

  protected:
    const MessageTable* GetMessageTable() const override;

  private:
    friend int AfxWinMain(HINSTANCE instance);
    void TakeNameFromExecutable();

    CString m_appName;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();

// Hosting of ActiveX controls in dialogs. No template of the program holds one; this only
// exists to be called at start-up as the program always has.
void AfxEnableControlContainer();

// The start-up sequence, for WinMain: sets m_hInstance, InitInstance, Run if TRUE,
// ExitInstance. -1 when no application object exists.
int AfxWinMain(HINSTANCE instance);
