#pragma once
// One label of the key window, as the window adds to the plain static text: the clash
// mark after the text, and painting that keeps off the frame of a group box the label
// reaches into. The static keeps its text, font and own drawing; its colours come from the
// dialog's WM_CTLCOLORSTATIC as ever (the dialog lights a row that way).
//
// The static paints only in WM_PAINT here: a static otherwise may paint at once when its
// text is set, over whatever it overlaps.

#include <windows.h>

class CKeyRowLabel {
  public:
    CKeyRowLabel() = default;
    ~CKeyRowLabel();
    CKeyRowLabel(const CKeyRowLabel&) = delete;
    CKeyRowLabel& operator=(const CKeyRowLabel&) = delete;

    // Takes over the painting of the static `label` until the label goes or Detach.
    bool Attach(HWND label);
    void Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }

    void SetMarked(bool marked);
    bool IsMarked() const { return m_marked; }
    void SetLit(bool lit);
    bool IsLit() const { return m_lit; }

    // Where the mark stands, in the label's client coordinates: a square as tall as a
    // line of the text, a character after it; empty when the label is not marked.
    RECT MarkRect() const;

    // The mark: a warning triangle in `ink` with an exclamation mark cut out of it in
    // `paper`, as large as `box`'s smaller side allows. Shape, not colour, tells it apart.
    static void DrawMark(HDC dc, const RECT& box, COLORREF ink, COLORREF paper);

  private:
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    void Paint();
    // Keeps the static's painting inside the frame of its group box, and off the frame
    // lines of any other group box it overlaps.
    void ExcludeFrames(HDC dc) const;
    void Repaint();

    HWND m_hWnd = nullptr;
    bool m_marked = false;
    bool m_lit = false;
};
