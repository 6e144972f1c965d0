/*
 * Looks up the per-monitor user32 functions by name at run time and falls back to system-wide
 * values where they are missing, so each function gives a usable result on either kind of system.
 */
#include "ui/Dpi.h"

namespace {

// Windows 10 (1607) functions, looked up once: the program also runs on Windows 7,
// whose user32 lacks them, so they cannot be imported.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// GetModuleHandleW does not load user32; a null module or a missing export gives a null pointer,
// which callers test.
template <class Fn> Fn User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

} // namespace

UINT CDpi::OfWindow(HWND hWnd) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && hWnd != nullptr) {
        const UINT dpi = getDpiForWindow(hWnd);
        // 0 comes back for an invalid window, which then gets the screen DPI.
        if (dpi != 0)
            return dpi;
    }
    return OfScreen();
}

UINT CDpi::OfScreen() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    // kBase when no screen DC can be had.
    return dpi > 0 ? static_cast<UINT>(dpi) : kBase;
}

int CDpi::Scale(int pixels, UINT dpi) {
    // 16 pixels at 144 DPI give MulDiv(16, 144, 96) = 24; 15 at 120 give 18.75, rounded to 19.
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kBase));
}

int CDpi::SystemMetric(int index, UINT dpi) {
    static const auto getSystemMetricsForDpi =
        User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (getSystemMetricsForDpi != nullptr)
        return getSystemMetricsForDpi(index, dpi);
    return GetSystemMetrics(index);
}

void CDpi::TakeSuggestedRect(HWND hWnd, LPARAM suggested) {
    const RECT* rect = reinterpret_cast<const RECT*>(suggested);
    if (rect == nullptr)
        return;
    SetWindowPos(hWnd, nullptr, rect->left, rect->top, rect->right - rect->left,
                 rect->bottom - rect->top, SWP_NOZORDER | SWP_NOACTIVATE);
}
