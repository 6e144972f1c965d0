/*
 * Wraps BeginPaint and EndPaint so that one paint pass of a window lasts exactly the object's
 * lifetime.
 */
#include "ui/PaintDC.h"

#include "ui/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_ps{}, m_hWnd(wnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
}

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon) {
    return ::DrawIcon(m_hDC, x, y, icon);
}
