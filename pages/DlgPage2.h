#pragma once
// Game: debug mode, start-up display, opening movie, point limit break; and the buttons
// that open the keyboard, pad and input assignment dialogs.

#include "pages/FlagPage.h"

class CDlgPage2 : public CFlagPage {
    DECLARE_DYNAMIC(CDlgPage2)

  public:
    explicit CDlgPage2(CWnd* parent = nullptr);

  protected:
    const MessageTable* GetMessageTable() const override;

  private:
    // Each runs its dialog modally over the main window; the dialog commits to g_config
    // itself when it closes.
    void OnKeyConfig();
    void OnPadConfig();
    void OnInputAssign();
};
