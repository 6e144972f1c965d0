#pragma once
// Pad button assignment: for each of the six pads, which physical button (1 to 12) gives
// the game buttons A, B, C and D. One pad is shown at a time; the values of the others wait
// in a working copy of PadButtonAssign, which every way of closing commits to g_config.
// While a list has the keyboard focus, pressing a button on a pad chooses too: in the pad
// list, the pad pressed on; in a button list, the button pressed on the shown pad, and
// the focus moves on to the next button list.
//
// Beside the template's controls the window makes its own: right of each button list a
// mark that names the other lists set to the same pad button (it refuses nothing), and
// below the frame a line for the live check and one that says what a mark means. While
// the window is in the foreground it reads the pads about 30 times a second: the lists
// whose button is held on the shown pad light their labels, and a press that lights
// nothing, or a held button that a list cannot take yet, is named on the live check's line.

#include <cstddef>
#include <string>
#include <utility>

#include "config/ConfigData.h"
#include "input/LitLabels.h"
#include "input/LiveCheckTimer.h"
#include "input/PadLiveCheck.h"
#include "input/PadPressReader.h"
#include "input/SystemPads.h"
#include "input/ToolTips.h"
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
    template <std::size_t... ListIndex>
    static const MessageTable* BuildMessageTable(const MessageTable* base,
                                                 std::index_sequence<ListIndex...>);
    void OnPadChange();
    // The player chose in the list of `gameButton` (0 to 3: A to D), for the shown pad.
    void OnButtonChange(int gameButton);
    template <std::size_t ListIndex> void OnListChange();
    // The five lists beside their labels, at their widths and dropped heights in pixels
    // scaled to `dpi`.
    void PlaceLists(UINT dpi);
    // Each list says that a press on a pad chooses too.
    void AddTooltips();
    // A dropped list's tooltip would cover the list: none while it is down.
    void OnListDropDown() { m_tips.Activate(false); }
    void OnListCloseUp() { m_tips.Activate(true); }
    // Moved to a display of another scale: the suggested rectangle, the lists again.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Shown values back into the working copy, at the pad shown until now.
    void KeepShownPad();
    void ShowPad(int pad);

    // The marks, the live check's line and the legend; the window grows to hold them.
    void AddNotes();
    void PlaceNotes();
    void GrowToHoldNotes();
    void WidenForMarks();
    // The marks after any change of the shown lists.
    void UpdateMarks();
    void ShowNote(const CPadLiveCheck::Note& note);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);

    // The pads are read only while the window is in front.
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    void ForgetHeldButtons();
    CPadPressReader::List FocusedList() const;
    // One reading of the pads: what a press chooses, what lights, what the line says.
    void TakeReading(bool inFront);

    CPadPressReader m_padPresses;
    CPadLiveCheck m_live;
    CSystemPads m_pads;
    CLiveCheckTimer m_liveCheck{[this] {
                                    m_pads.LookAgain();
                                    ForgetHeldButtons();
                                },
                                [this](bool inFront) { TakeReading(inFront); }};
    CToolTips m_tips;
    CLitLabels m_litLabels;
    // What the live check's line says now, to write it only when that changes.
    CPadLiveCheck::Note m_note;
    // The note's text, before it is broken into the lines of its place.
    std::wstring m_noteText;
    int m_noteShownPad = -1;
};
