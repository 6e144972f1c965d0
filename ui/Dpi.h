#pragma once
// The display scale a window is drawn at, and pixel sizes for it.
//
// The manifest makes the program per-monitor DPI aware: Windows no longer stretches its
// windows as bitmaps, so every size given in pixels (rather than in dialog units, which
// follow the dialog font) has to be scaled by the program itself, at the DPI of the window
// it is used in. The per-monitor functions exist from Windows 10 on; on older systems the
// program is system aware, and the screen's DPI is every window's DPI.

#include <windows.h>

class CDpi {
  public:
    // The DPI the program's pixel sizes are given for (100%).
    static constexpr UINT kBase = 96;

    // GetDpiForWindow where the system has it, else the screen's logical DPI.
    static UINT OfWindow(HWND hWnd);
    // The screen's logical DPI: the system DPI, which fonts made without a window use.
    static UINT OfScreen();
    // `pixels` given at kBase, at `dpi`: rounded to the nearest pixel as MulDiv does.
    static int Scale(int pixels, UINT dpi);
    // GetSystemMetricsForDpi where the system has it, else GetSystemMetrics (whose
    // values are then those of the system DPI, the only one there is).
    static int SystemMetric(int index, UINT dpi);
    // Applies the rectangle that WM_DPICHANGED suggests (lParam) to `hWnd`.
    static void TakeSuggestedRect(HWND hWnd, LPARAM suggested);
};
