#pragma once
// The labels of a window's lists that light up while their input is in use (the live
// check). A lit label is drawn in inverse video of the label's own colours, the text
// colour as its ground: it shows without colour and in any high-contrast scheme, and it
// never looks like the focused list beside it, which the selection colours mark.

#include <windows.h>

class CLitLabels {
  public:
    static constexpr int kMaxLists = 8;

    // For each list, the static text that labels it: on its row, left of it, the nearest.
    void Attach(HWND dialog, const int* listIds, int count);
    // Lights the labels of the lists in `mask` (bit i: list i) and puts out the others.
    void Light(unsigned mask);
    unsigned Lit() const { return m_lit; }
    // The label of list i; null when it has none.
    HWND Label(int i) const { return i >= 0 && i < m_count ? m_labels[i] : nullptr; }
    // For WM_CTLCOLORSTATIC: the ground of a lit label, its colours set on `dc`; null for
    // any other control.
    HBRUSH ColorFor(HWND control, HDC dc) const;
    // Sets a lit label's colours on `dc` and returns its ground; for any window's lit
    // statics.
    static HBRUSH LitColours(HDC dc);

  private:
    HWND m_labels[kMaxLists] = {};
    int m_count = 0;
    unsigned m_lit = 0;
};
