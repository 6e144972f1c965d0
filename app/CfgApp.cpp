#include "app/CfgApp.h"

#include <commctrl.h>

#include "app/DlgMain.h"
#include "app/LanguageSetting.h"
#include "config/WindowSession.h"
#include "res/resource.h"
#include "ui/MessageBox.h"
#include "ui/TextCodec.h"

CCfgApp::CCfgApp() : CWinApp(nullptr) {}

BOOL CCfgApp::InitInstance() {
    // The tab control's window class; the manifest selects the version 6 controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    UseChosenLanguage();
    // g_config holds nothing until here: the files are read once the language of the
    // warnings is known, briefly waiting for another run, never for long.
    g_windowSession.LoadAtStart();

    {
        CDlgMain dlg(nullptr);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    }
    // The lock a clean close save kept; no file is written at exit.
    g_windowSession.AtExit();
    // No message loop of our own: the application ends here.
    return FALSE;
}

void CCfgApp::UseChosenLanguage() {
    const CLanguageChoice choice = CLanguageChoice::Decide(CLanguageSetting::ReadSources());
    CLanguageSetting::Apply(choice.GetLanguage());
    if (!choice.HasBadValue())
        return;
    // Said in both languages: whoever asked for a language may read only the other one.
    const char* source = choice.SourceName();
    const char* value = choice.BadValue().c_str();
    CString text;
    text.Format(CString::FromResource(IDS_BAD_LANGUAGE), source, value, source, value);
    CMessageBox::Show(nullptr, SjisToUtf16(text.GetString()),
                      SjisToUtf16(CString::FromResource(IDS_BAD_LANGUAGE_CAPTION).GetString()),
                      MB_OK);
}
