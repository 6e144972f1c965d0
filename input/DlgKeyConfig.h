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

    // One row of the window: its label format (Shift-JIS), its change button and label
    // static, and the KeyAssign entry it shows (2 x action + keyboard). Row i is label i
    // of m_labels; rows 0-7 are keyboard (1) and rows 8-15 keyboard (2), top to bottom
    // left, right, up, down, A, B, C, D.
    struct Row {
        const char* format;
        int buttonId;
        int labelId;
        int entry;
    };
    // The arrows are full-width characters (81 A9, 81 A8, 81 AA, 81 AB); the letters stand
    // between two blanks.
    static constexpr int kChange = IDC_KEY_CHANGE_FIRST;
    static constexpr int kLabel = IDC_KEY_LABEL_FIRST;
    static constexpr Row kRows[kRowCount] = {
        {"← : %s", kChange + 0, kLabel + 0, 4},     {"→ : %s", kChange + 1, kLabel + 1, 6},
        {"↑ : %s", kChange + 2, kLabel + 2, 0},     {"↓ : %s", kChange + 3, kLabel + 3, 2},
        {" A : %s", kChange + 4, kLabel + 4, 8},    {" B : %s", kChange + 5, kLabel + 5, 10},
        {" C : %s", kChange + 6, kLabel + 6, 12},   {" D : %s", kChange + 7, kLabel + 7, 14},
        {"← : %s", kChange + 8, kLabel + 8, 5},     {"→ : %s", kChange + 9, kLabel + 9, 7},
        {"↑ : %s", kChange + 10, kLabel + 10, 1},   {"↓ : %s", kChange + 11, kLabel + 11, 3},
        {" A : %s", kChange + 12, kLabel + 12, 9},  {" B : %s", kChange + 13, kLabel + 13, 11},
        {" C : %s", kChange + 14, kLabel + 14, 13}, {" D : %s", kChange + 15, kLabel + 15, 15},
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
