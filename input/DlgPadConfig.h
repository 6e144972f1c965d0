#pragma once
// Pad button assignment: for each of the six pads, which physical button (1 to 12) gives
// the game buttons A, B, C and D. One pad is shown at a time; the values of the others wait
// in a working copy of PadButtonAssign, which every way of closing commits to g_config.

#include "config/ConfigData.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"

class CDlgPadConfig : public CDialog {
    DECLARE_DYNAMIC(CDlgPadConfig)
  public:
    static constexpr int kPadCount = 6;
    static constexpr int kGameButtonCount = 4; // A, B, C, D
    static constexpr int kPadButtonCount = 12;

    explicit CDlgPadConfig(CWnd* parent);

    // In PadButtonAssign's layout: entry game button x 6 + pad.
    int m_buttons[CConfigData::kPadEntryCount] = {};
    // The pad whose values the button lists show.
    int m_shownPad = 0;
    // Exchanged with the pad list and the lists of A, B, C, D (selection index, -1: none).
    int m_padIndex = 0;
    int m_shownButtons[kGameButtonCount] = {};

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape and the close box commit like OK.
    void OnCancel() override;

    const MessageTable* GetMessageTable() const override;

  private:
    void OnPadChange();
    // The five lists at their pixel places, scaled to the dialog's current DPI.
    void PlaceLists();
    // Moved to a display of another scale: the suggested rectangle, the lists again.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Shown values back into the working copy, at the pad shown until now.
    void KeepShownPad();
    void ShowPad(int pad);
};
