/*
 * Converts dialog units to pixels through MapDialogRect, maps child windows into the dialog's
 * client coordinates, and grows or moves windows. Every method reads the windows' current state,
 * so nothing is cached between calls.
 */
#include "input/DialogGeometry.h"

RECT CDialogGeometry::Units(int x, int y, int width, int height) const {
    RECT rect = {x, y, x + width, y + height};
    ::MapDialogRect(m_dialog, &rect);
    return rect;
}

int CDialogGeometry::Across(int units) const {
    // With x at 0, the converted right edge is the width alone.
    return Units(0, 0, units, 0).right;
}

int CDialogGeometry::Down(int units) const {
    return Units(0, 0, 0, units).bottom;
}

RECT CDialogGeometry::ChildRect(HWND child) const {
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CDialogGeometry::GrowToHold(LONG bottom) const {
    RECT client = {}, window = {};
    ::GetClientRect(m_dialog, &client);
    ::GetWindowRect(m_dialog, &window);
    // The window grows only by the shortfall: with a client area 300 high and a bottom of 340, the
    // window gains 40 pixels and keeps its frame.
    if (bottom <= client.bottom)
        return;
    ::SetWindowPos(m_dialog, nullptr, 0, 0, window.right - window.left,
                   window.bottom - window.top + bottom - client.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogGeometry::WidenToHold(LONG right) const {
    RECT client = {}, window = {};
    ::GetClientRect(m_dialog, &client);
    ::GetWindowRect(m_dialog, &window);
    if (right <= client.right)
        return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(m_dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const LONG room = monitor.rcWork.right - monitor.rcWork.left;
    LONG width = window.right - window.left + right - client.right;
    // Capped at the work area's width, so a dialog wider than its monitor stops at the monitor's
    // edges.
    if (width > room)
        width = room;
    // Widened to the right, unless that leaves the work area.
    LONG left = window.left;
    if (left + width > monitor.rcWork.right)
        left = monitor.rcWork.right - width;
    ::SetWindowPos(m_dialog, nullptr, left, window.top, width, window.bottom - window.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogGeometry::SetTop(HWND child, LONG top) const {
    const RECT rect = ChildRect(child);
    if (rect.top != top)
        ::MoveWindow(child, rect.left, top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void CDialogGeometry::SetLeft(HWND child, LONG left) const {
    const RECT rect = ChildRect(child);
    // The width is taken from the old right edge, so the control stretches or shrinks rather than
    // sliding.
    if (rect.left != left)
        ::MoveWindow(child, left, rect.top, rect.right - left, rect.bottom - rect.top, TRUE);
}
