#pragma once
// A page of check boxes, each bound to one flag of g_config by a row of a table:
// control id, the flag's field, getter, setter. The members are the rows' values, in the
// table's order, exchanged with the boxes as 0 or 1. The DirectX rows use the record's
// box-sense accessors, so no row ever inverts anything itself. A click on a box is the
// player's act on its field (CWindowSession::Act), whatever the box shows at close.

#include <cstdint>

#include "config/ConfigData.h"
#include "pages/CfgDialogBase.h"

struct FlagRow {
    int controlId;
    CConfigData::FlagBits field;
    std::int32_t (CConfigData::*get)() const;
    void (CConfigData::*set)(std::int32_t);
};

class CFlagPage : public CCfgDialogBase {
    DECLARE_DYNAMIC(CFlagPage)

  public:
    static constexpr int kMaxRows = 4;

    void LoadSettings() override;
    void StoreSettings() override;

  protected:
    template <int N>
    CFlagPage(UINT templateId, CWnd* parent, const FlagRow (&rows)[N])
        : CFlagPage(templateId, parent, rows, N) {
        static_assert(N <= kMaxRows, "more rows than members");
    }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // A box's click (mouse, Space, its mnemonic) reaches here before the page's own table.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Fills the members from g_config, without exchanging them.
    void ReadFlags();
    int Value(int row) const { return m_values[row]; }

  private:
    CFlagPage(UINT templateId, CWnd* parent, const FlagRow* rows, int rowCount);

    const FlagRow* m_rows;
    int m_rowCount;
    int m_values[kMaxRows] = {};
};
