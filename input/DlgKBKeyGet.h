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

  protected:
    // 0, not IDCANCEL: the caller takes every nonzero result for a key code.
    void OnCancel() override;
};
