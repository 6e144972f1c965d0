#pragma once
// CFontDC: a window's device context (the screen's for a null window) with a font
// selected, for as long as the object lives; the old font goes back and the context is
// released when it goes. For measuring text and asking for glyphs in a given font.

#include <windows.h>

class CFontDC {
  public:
    CFontDC(HWND hWnd, HFONT font);
    ~CFontDC();
    CFontDC(const CFontDC&) = delete;
    CFontDC& operator=(const CFontDC&) = delete;

    operator HDC() const { return m_hDC; }

  private:
    HWND m_hWnd;
    HDC m_hDC;
    HGDIOBJ m_oldFont;
};
