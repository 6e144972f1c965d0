#pragma once
// The labels of a window's lists that light up while their input is in use (the live
// check). A lit label is drawn in the system's selection colours: its text and ground
// swap lightness, which shows without colour and in any high-contrast scheme.

#include <windows.h>

class CLitLabels {
  public:
    static constexpr int kMaxLists = 8;

    // For each list, the static text that labels it: on its row, left of it, the nearest.
    void Attach(HWND dialog, const int* listIds, int count);
    // Lights the labels of the lists in `mask` (bit i: list i) and puts out the others.
    void Light(unsigned mask);
    unsigned Lit() const { return m_lit; }
    // For WM_CTLCOLORSTATIC: the ground of a lit label, its colours set on `dc`; null for
    // any other control.
    HBRUSH ColorFor(HWND control, HDC dc) const;

  private:
    HWND m_labels[kMaxLists] = {};
    int m_count = 0;
    unsigned m_lit = 0;
};
