#include "pages/DlgPage2.h"

#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgPage2, CFlagPage)

namespace {

const FlagRow kRows[] = {
    {IDC_DEBUGMODE, &CConfigData::GetDebugMode, &CConfigData::SetDebugMode},
    {IDC_SHOWSEARCHRESULTS, &CConfigData::GetShowSearchResults, &CConfigData::SetShowSearchResults},
    {IDC_PLAYOPENING, &CConfigData::GetPlayOpening, &CConfigData::SetPlayOpening},
    {IDC_POINTLIMITBREAK, &CConfigData::GetPointLimitBreak, &CConfigData::SetPointLimitBreak},
};

}  // namespace

CDlgPage2::CDlgPage2(CWnd* parent) : CFlagPage(IDD_PAGE2, parent, kRows) {}

const MessageTable* CDlgPage2::GetMessageTable() const {
    static const MessageTable table(CFlagPage::GetMessageTable());
    return &table;
}
