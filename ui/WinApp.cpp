/*
 * Keeps the one application object reachable through AfxGetApp, runs the message loop and routes
 * ID_HELP to the empty help handler. AfxWinMain sets the instance handle, fills in a missing name
 * from the executable, then calls InitInstance, Run and ExitInstance in that order, and
 * ExitInstance returns the quit code that Run stored.
 */
#include "ui/WinApp.h"

#include <string>

#include "ui/TextCodec.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) : m_appName(appName) {
    // m_pszAppName points into m_appName, so it stays valid as long as this object lives; a null
    // name leaves it null for TakeNameFromExecutable to fill.
    m_pszAppName = appName ? m_appName.GetString() : nullptr;
    g_app = this;
}

CWinApp::~CWinApp() {
    // Only the registered object clears the pointer, so destroying an older object leaves a newer
    // one in place.
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() {
    return g_app;
}

const MessageTable* CWinApp::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnCommandEntry(ID_HELP, &CWinApp::OnHelp),
    };
    static const MessageTable table(CCmdTarget::GetMessageTable(), entries);
    return &table;
}

void CWinApp::TakeNameFromExecutable() {
    if (m_pszAppName)
        return;
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(m_hInstance, path, MAX_PATH);
    // For example, C:\apps\viewer.exe becomes viewer. A failed lookup returns 0 and leaves the
    // name empty.
    std::wstring name(path, length);
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    m_appName = Utf16ToSjis(name).c_str();
    m_pszAppName = m_appName.GetString();
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return m_exitCode;
}

int CWinApp::Run() {
    MSG msg;
    BOOL got;
    // GetMessageW returns -1 on error, which ends the loop with exit code -1; it returns 0 for
    // WM_QUIT, whose wParam is the quit code.
    while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    m_exitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
    return m_exitCode;
}

HICON CWinApp::LoadIcon(UINT id) const {
    HINSTANCE module = m_hInstance ? m_hInstance : ::GetModuleHandleW(nullptr);
    return static_cast<HICON>(
        ::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

void CWinApp::OnHelp() {}

void AfxEnableControlContainer() {}

int AfxWinMain(HINSTANCE instance) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // This is set before TakeNameFromExecutable, which reads the module's file name through it.
    app->m_hInstance = instance;
    app->TakeNameFromExecutable();
    if (app->InitInstance())
        app->Run();
    return app->ExitInstance();
}
