#pragma once
// Keyboard key assignment: the sixteen keys of two keyboards, one label and one "変更"
// (change) button per key, and "でふぉに戻す" (back to defaults) for all of them. Edits a
// working copy; every way of closing the window (OK, Escape, close box) commits it to
// g_config's KeyAssign.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "config/ConfigData.h"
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

    // Formats all sixteen labels from m_keys and moves them into the statics.
    void RefreshLabels();

    std::uint32_t m_keys[kRowCount];
    CString m_labels[kRowCount];

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Escape and the close box commit like OK: the window has no way out without it.
    void OnCancel() override;

    const MessageTable* GetMessageTable() const override;

  private:
    template <std::size_t... RowIndex>
    static const MessageTable* BuildMessageTable(const MessageTable* base,
                                                 std::index_sequence<RowIndex...>);
    template <std::size_t RowIndex> void OnChange() { CaptureKey(kRows[RowIndex].entry); }

    void CaptureKey(int entry);
    void OnResetKeys();
    void OnCommit();
};
