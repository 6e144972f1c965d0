#pragma once
// What a window shows now, read back pixel by pixel: its client area copied out of the
// window's own device context into a bitmap of ours, as a screenshot would see it. For
// checks that must look at what was painted (a frame painted over, a row highlighted)
// rather than at what a window says about itself.

#include <windows.h>

#include <cstdint>
#include <vector>

class WindowPixels {
  public:
    // The client area of `window` as it is on the screen at this moment.
    explicit WindowPixels(HWND window);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // In client coordinates; CLR_INVALID outside the area.
    COLORREF At(int x, int y) const;
    // How many pixels of `rect` (client coordinates) have exactly `colour`.
    int Count(const RECT& rect, COLORREF colour) const;

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_bits; // top-down rows of 0x00RRGGBB
};

// `child`'s window rectangle in `parent`'s client coordinates.
RECT RectInParent(HWND parent, HWND child);
