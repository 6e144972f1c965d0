/*
 * Binds the drawing page's three check boxes to their g_config flags, while CFlagPage does the
 * loading, storing and click reporting.
 */
#include "pages/DlgPage1.h"

#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgPage1, CFlagPage)

namespace {

// Each row's place is the member index that holds its flag.
const FlagRow kRows[] = {
    {IDC_FULLSCREEN, CConfigData::kFullScreenBits, &CConfigData::GetFullScreen,
     &CConfigData::SetFullScreen},
    {IDC_SMALLSCREEN, CConfigData::kSmallScreenBits, &CConfigData::GetSmallScreen,
     &CConfigData::SetSmallScreen},
    {IDC_NOALPHATEST, CConfigData::kNoAlphaTestBits, &CConfigData::GetNoAlphaTest,
     &CConfigData::SetNoAlphaTest},
};

} // namespace

CDlgPage1::CDlgPage1(CWnd* parent) : CFlagPage(IDD_PAGE1, parent, kRows) {}
