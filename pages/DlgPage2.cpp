/*
 * Game page: four flag boxes handled by CFlagPage, plus three buttons that each open a modal input
 * dialog over this page.
 */
#include "pages/DlgPage2.h"

#include "input/DlgInputAssign.h"
#include "input/DlgKeyConfig.h"
#include "input/DlgPadConfig.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgPage2, CFlagPage)

namespace {

const FlagRow kRows[] = {
    {IDC_DEBUGMODE, CConfigData::kDebugModeBits, &CConfigData::GetDebugMode,
     &CConfigData::SetDebugMode},
    {IDC_SHOWSEARCHRESULTS, CConfigData::kShowSearchResultsBits, &CConfigData::GetShowSearchResults,
     &CConfigData::SetShowSearchResults},
    {IDC_PLAYOPENING, CConfigData::kPlayOpeningBits, &CConfigData::GetPlayOpening,
     &CConfigData::SetPlayOpening},
    {IDC_POINTLIMITBREAK, CConfigData::kPointLimitBreakBits, &CConfigData::GetPointLimitBreak,
     &CConfigData::SetPointLimitBreak},
};

} // namespace

CDlgPage2::CDlgPage2(CWnd* parent) : CFlagPage(IDD_PAGE2, parent, kRows) {}

// The table chains to CFlagPage's, so box clicks still reach the flag handling. The function-local
// statics are built once, on the first call.
const MessageTable* CDlgPage2::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnControlEntry(BN_CLICKED, IDC_KEYCONFIG, &CDlgPage2::OnKeyConfig),
        OnControlEntry(BN_CLICKED, IDC_PADCONFIG, &CDlgPage2::OnPadConfig),
        OnControlEntry(BN_CLICKED, IDC_INPUTASSIGN, &CDlgPage2::OnInputAssign),
    };
    static const MessageTable table(CFlagPage::GetMessageTable(), entries);
    return &table;
}

void CDlgPage2::OnKeyConfig() {
    // Only the key dialog is handed settings, g_config.KeyAssign directly. The pad and assignment
    // dialogs get just their parent.
    CDlgKeyConfig dlg(this, g_config.KeyAssign);
    // DoModal's result is not read here, and this page reloads nothing afterwards.
    dlg.DoModal();
}

void CDlgPage2::OnPadConfig() {
    CDlgPadConfig dlg(this);
    dlg.DoModal();
}

void CDlgPage2::OnInputAssign() {
    CDlgInputAssign dlg(this);
    dlg.DoModal();
}
