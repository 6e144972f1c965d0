/*
 * Member declaration order makes GetDC run before SelectObject; the destructor reverses both.
 */
#include "ui/FontDC.h"

CFontDC::CFontDC(HWND hWnd, HFONT font)
    : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)), m_oldFont(::SelectObject(m_hDC, font)) {}

CFontDC::~CFontDC() {
    ::SelectObject(m_hDC, m_oldFont);
    ::ReleaseDC(m_hWnd, m_hDC);
}
