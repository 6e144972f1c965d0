#pragma once
// Pad button assignment: for each of the six pads, which physical button (1 to 12) gives
// the game buttons A, B, C and D. One pad is shown at a time; the values of the others wait
// in a working copy of PadButtonAssign, which every way of closing commits to g_config.
// While a list has the keyboard focus, pressing a button on a pad chooses too: in the pad
// list, the pad pressed on; in a button list, the button pressed on the shown pad, and
// the focus moves on to the next button list.

#include "config/ConfigData.h"
#include "input/PadPressReader.h"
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
    // The five lists beside their labels, at their widths and dropped heights in pixels
    // scaled to the dialog's current DPI.
    void PlaceLists();
    // Each list says that a press on a pad chooses too.
    void AddTooltips();
    // Moved to a display of another scale: the suggested rectangle, the lists again.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Shown values back into the working copy, at the pad shown until now.
    void KeepShownPad();
    void ShowPad(int pad);

    // The pads are read only while the window is active and one of its lists has the focus.
    void OnListFocus();
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    void StopReadingPads();
    CPadPressReader::List FocusedList() const;
    void ReadPads();

    CPadPressReader m_padPresses;
    bool m_readingPads = false;
};
