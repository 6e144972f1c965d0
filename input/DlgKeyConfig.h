#pragma once
// Keyboard key assignment: the sixteen keys of two keyboards, one label and one "変更"
// (change) button per key, and "でふぉに戻す" (back to defaults) for all of them. Edits a
// working copy; every way of closing the window (OK, Escape, close box) commits it to
// g_config's KeyAssign.
//
// Two checks a player makes before a match, both without changing any key:
// - A row whose key is also set for another row, on either keyboard, carries a mark after
//   its label, and pointing at it, or giving its button the keyboard focus, says which
//   other rows share the key. The marks follow every change at once; a line under the
//   groups says what the mark means, and names the rows while a marked row has the focus.
// - While the window is active, holding keys lights the rows set to them, several at once,
//   so that two players can try all their keys together: a held key whose row stays dark
//   is one the keyboard does not report while the others are held.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "config/ConfigData.h"
#include "input/KeyRowLabel.h"
#include "input/LiveCheckTimer.h"
#include "input/ToolTips.h"
#include "input/TriedKeys.h"
#include "keys/KeyClashes.h"
#include "res/resource.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"

class CDlgKeyConfig : public CDialog {
    DECLARE_DYNAMIC(CDlgKeyConfig)
  public:
    static constexpr int kRowCount = CConfigData::kKeyCount;

    // One row of the window: its label format (a string resource, formatted with the
    // key name), its change button and label static, and the KeyAssign entry it shows
    // (2 x action + keyboard). Row i is label i of m_labels; rows 0-7 are keyboard (1) and
    // rows 8-15 keyboard (2), top to bottom left, right, up, down, A, B, C, D.
    struct Row {
        unsigned int formatId;
        int buttonId;
        int labelId;
        int entry;
    };
    static constexpr int kChange = IDC_KEY_CHANGE_FIRST;
    static constexpr int kLabel = IDC_KEY_LABEL_FIRST;
    static constexpr Row kRows[kRowCount] = {
        {IDS_KEY_ROW_LEFT, kChange + 0, kLabel + 0, 4},
        {IDS_KEY_ROW_RIGHT, kChange + 1, kLabel + 1, 6},
        {IDS_KEY_ROW_UP, kChange + 2, kLabel + 2, 0},
        {IDS_KEY_ROW_DOWN, kChange + 3, kLabel + 3, 2},
        {IDS_KEY_ROW_A, kChange + 4, kLabel + 4, 8},
        {IDS_KEY_ROW_B, kChange + 5, kLabel + 5, 10},
        {IDS_KEY_ROW_C, kChange + 6, kLabel + 6, 12},
        {IDS_KEY_ROW_D, kChange + 7, kLabel + 7, 14},
        {IDS_KEY_ROW_LEFT, kChange + 8, kLabel + 8, 5},
        {IDS_KEY_ROW_RIGHT, kChange + 9, kLabel + 9, 7},
        {IDS_KEY_ROW_UP, kChange + 10, kLabel + 10, 1},
        {IDS_KEY_ROW_DOWN, kChange + 11, kLabel + 11, 3},
        {IDS_KEY_ROW_A, kChange + 12, kLabel + 12, 9},
        {IDS_KEY_ROW_B, kChange + 13, kLabel + 13, 11},
        {IDS_KEY_ROW_C, kChange + 14, kLabel + 14, 13},
        {IDS_KEY_ROW_D, kChange + 15, kLabel + 15, 15},
    };

    // `keys`: the sixteen codes to start from, in KeyAssign's layout.
    CDlgKeyConfig(CWnd* parent, const std::uint32_t* keys);

    // Formats all sixteen labels from m_keys and moves them into the statics; the clash
    // marks follow.
    void RefreshLabels();

    // What the player sees of the two checks, row by row (rows as in kRows).
    bool IsMarked(int row) const { return m_rowLabels[row].IsMarked(); }
    bool IsLit(int row) const { return m_rowLabels[row].IsLit(); }
    // Where row's mark stands, in the label's client coordinates; empty when it has none.
    RECT MarkRect(int row) const { return m_rowLabels[row].MarkRect(); }

    std::uint32_t m_keys[kRowCount];
    CString m_labels[kRowCount];

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Escape and the close box commit like OK: the window has no way out without it.
    void OnCancel() override;
    // A key set to a row is being tried, not meant for the window (CTriedKeys): Space and
    // Enter would press the focused button.
    BOOL PreTranslateMessage(MSG* msg) override;

    const MessageTable* GetMessageTable() const override;

  private:
    template <std::size_t... RowIndex>
    static const MessageTable* BuildMessageTable(const MessageTable* base,
                                                 std::index_sequence<RowIndex...>);
    template <std::size_t RowIndex> void OnChange() { CaptureKey(kRows[RowIndex].entry); }
    template <std::size_t RowIndex> void OnRowFocus() { ShowLegend(static_cast<int>(RowIndex)); }
    void OnRowBlur() { ShowLegend(-1); }

    void CaptureKey(int entry);
    void OnResetKeys();
    void OnCommit();

    // The row label's key name: the table's, but in English a key the table cannot name
    // is named by its character or its code rather than "Error".
    static CString KeyName(std::uint32_t code);
    // The marks and the tips that name the other rows, from m_keys.
    void ShowClashes();
    CString ClashTip(const CKeyClashes& clashes, int row) const;
    // The legend line: what a mark means, or while the button of marked `row` has the
    // focus (-1: none has), which rows share its key.
    void ShowLegend(int row);
    // The explaining lines under the groups and the row tips: made when the window opens,
    // placed in dialog units again when its scale changes.
    void AddExplanation();
    // The row labels lined up, each keyboard's at one left edge and both keyboards' rows
    // level; the template places them a unit or two apart.
    void LineUpRows();
    void PlaceExplanation();
    void AddRowTips();
    void PlaceRowTips();
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    // The live check reads the keys only while the window is in front: the capture
    // window, once open, owns the keys.
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    void ReadHeldKeys(bool inFront);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);

    CKeyRowLabel m_rowLabels[kRowCount];
    CKeyRowLabel m_legendMark;
    CTriedKeys m_triedKeys{m_keys};
    CToolTips m_rowTips;
    CString m_clashTips[kRowCount];
    int m_focusedRow = -1;
    CLiveCheckTimer m_liveCheck{[] {}, [this](bool inFront) { ReadHeldKeys(inFront); }};
};
