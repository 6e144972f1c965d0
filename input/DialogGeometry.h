#pragma once
// Places in a dialog that the input windows work out for the controls they add: dialog
// units in the dialog's pixels (they follow its font and scale, as the template's controls
// do), a child's rectangle in the dialog's client coordinates, and a window grown so that
// its client area holds what was added below the template's controls.

#include <windows.h>

class CDialogGeometry {
  public:
    explicit CDialogGeometry(HWND dialog) : m_dialog(dialog) {}

    // A rectangle given in dialog units, in pixels.
    RECT Units(int x, int y, int width, int height) const;
    int Across(int units) const;
    int Down(int units) const;
    // `child`'s window rectangle in the dialog's client coordinates.
    RECT ChildRect(HWND child) const;
    RECT ChildRect(int id) const { return ChildRect(::GetDlgItem(m_dialog, id)); }
    // Makes the client area at least `bottom` pixels high; never shrinks it.
    void GrowToHold(LONG bottom) const;
    // Makes the client area at least `right` pixels wide, keeping the window on its
    // monitor's work area; never shrinks it.
    void WidenToHold(LONG right) const;

    // Moves `child` to the top `top`, keeping its height, left and width.
    void SetTop(HWND child, LONG top) const;
    // Moves `child`'s left edge to `left`, keeping its right edge, top and height.
    void SetLeft(HWND child, LONG left) const;

  private:
    HWND m_dialog;
};
