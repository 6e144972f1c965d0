// The fair floor of the start-up figures: what the tool shows at start, made with plain
// Win32 calls and none of our class layer. The tool's own compiled resources; the main
// window with its four tab captions; the four pages created as child dialogs and placed
// in it as the tool places them; both settings files read. No font check, no message
// tables, no data exchange: what is left between this and the tool is our layer's cost
// and the tool's own work.
#include <windows.h>
#include <commctrl.h>

#include "res/resource.h"

namespace {

const wchar_t* const kCaptions[] = {L"描画設定", L"ゲーム設定", L"システム設定",
                                    L"システム設定(2)"};
const UINT kPages[] = {IDD_PAGE1, IDD_PAGE2, IDD_PAGE3, IDD_OTHER};

INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

void ReadFile(const wchar_t* path, void* into, DWORD size) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD read = 0;
    ::ReadFile(file, into, size, &read, nullptr);
    CloseHandle(file);
}

void MakePages(HWND window) {
    HWND tab = GetDlgItem(window, IDC_TAB);
    for (int i = 0; i < 4; ++i) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(kCaptions[i]);
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < 4; ++i) {
        HWND page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPages[i]),
                                       window, PageProc, 0);
        if (!page)
            continue;
        SetWindowLongPtrW(page, GWL_EXSTYLE,
                          GetWindowLongPtrW(page, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        RECT client;
        GetClientRect(page, &client);
        MoveWindow(page, MulDiv(20, dpi, 96), MulDiv(35, dpi, 96), client.right, client.bottom,
                   FALSE);
        ShowWindow(page, i == 0 ? SW_SHOW : SW_HIDE);
    }
}

INT_PTR CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        MakePages(window);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(window, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    unsigned char config[192] = {};
    unsigned char config2[28] = {};
    ReadFile(L"system\\config.dat", config, sizeof config);
    ReadFile(L"system\\config2.dat", config2, sizeof config2);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return static_cast<int>(
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainProc, 0));
}
