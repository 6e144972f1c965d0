#include "app/CfgApp.h"

#include <commctrl.h>

#include "app/DlgMain.h"

CCfgApp::CCfgApp() : CWinApp(nullptr) {}

BOOL CCfgApp::InitInstance() {
    // The tab control's window class; the manifest selects the version 6 controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    CDlgMain dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of our own: the application ends here.
    return FALSE;
}
