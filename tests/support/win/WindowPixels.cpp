/*
 * Copies a window's client area into a 32-bit top-down DIB section and keeps the pixels in a
 * vector, so checks can still read the colours after the window changes. At converts one stored
 * pixel to a COLORREF, and Count applies At across a rectangle.
 */
#include "tests/support/win/WindowPixels.h"

WindowPixels::WindowPixels(HWND window) {
    RECT client = {};
    ::GetClientRect(window, &client);
    // The client rectangle starts at (0, 0), so right and bottom are the width and height; an
    // empty or failed rectangle leaves no pixels.
    m_width = client.right;
    m_height = client.bottom;
    if (m_width <= 0 || m_height <= 0)
        return;
    m_bits.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDc = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, m_width, m_height, windowDc, 0, 0, SRCCOPY);
    ::GdiFlush();
    // GdiFlush before this makes the batched BitBlt finish before the DIB memory is read.
    const auto* source = static_cast<const std::uint32_t*>(bits);
    m_bits.assign(source, source + m_bits.size());
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDc);
}

COLORREF WindowPixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    // The stored value keeps red in bits 16-23, while COLORREF keeps red in the low byte, so the
    // bytes are swapped: stored 0x003060C0 becomes RGB(0x30, 0x60, 0xC0).
    const std::uint32_t pixel = m_bits[static_cast<size_t>(y) * m_width + x] & 0xFFFFFFu;
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int WindowPixels::Count(const RECT& rect, COLORREF colour) const {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // Parts of rect outside the area read as CLR_INVALID and so never match a real colour.
            if (At(x, y) == colour)
                ++count;
        }
    }
    return count;
}

RECT RectInParent(HWND parent, HWND child) {
    // The screen rectangle is mapped as two POINTs, both corners at once.
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
