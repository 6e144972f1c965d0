#pragma once
// The key capture window: "press the key you want to set". DoModal returns the virtual-key
// code of the first ordinary key-down it sees (Shift, Ctrl and Alt refined to their left
// or right code), or 0 when it was closed without one (Escape, close box, Alt+F4).

#include "ui/Dialog.h"

class CDlgKBKeyGet : public CDialog {
    DECLARE_DYNAMIC(CDlgKBKeyGet)
  public:
    explicit CDlgKBKeyGet(CWnd* parent);

    BOOL PreTranslateMessage(MSG* msg) override;

    // Before DoModal: the row whose key is being set, in screen coordinates. The window
    // opens beside it, on the same screen, so that it hides neither the row nor its label.
    void PlaceBeside(const RECT& row);

    // Where a window of `size` goes beside `row` within `workArea`: right of the row, else
    // left of it, vertically centred on it; where neither side has room, below it, else
    // above it; then moved inside the work area.
    static POINT BesidePosition(const RECT& row, SIZE size, const RECT& workArea);

  protected:
    BOOL OnInitDialog() override;
    // 0, not IDCANCEL: the caller takes every nonzero result for a key code.
    void OnCancel() override;

  private:
    bool m_placeBeside = false;
    RECT m_row = {};
};
