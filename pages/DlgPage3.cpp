/*
 * System page: the DirectX component boxes and the keep-running-on-errors box, bound through
 * CFlagPage.
 */
#include "pages/DlgPage3.h"

#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgPage3, CFlagPage)

namespace {

// The DirectX rows name the No fields but use the Use accessors. A checked box allows the
// component, the accessor stores the inverse, and a click is reported on the No field.
const FlagRow kRows[] = {
    {IDC_USE_DIRECTINPUT, CConfigData::kNoDirectInputBits, &CConfigData::GetUseDirectInput,
     &CConfigData::SetUseDirectInput},
    {IDC_USE_DIRECTSOUND, CConfigData::kNoDirectSoundBits, &CConfigData::GetUseDirectSound,
     &CConfigData::SetUseDirectSound},
    {IDC_USE_DIRECTSHOW, CConfigData::kNoDirectShowBits, &CConfigData::GetUseDirectShow,
     &CConfigData::SetUseDirectShow},
    {IDC_IGNOREERRORS, CConfigData::kIgnoreErrorsBits, &CConfigData::GetIgnoreErrors,
     &CConfigData::SetIgnoreErrors},
};

} // namespace

CDlgPage3::CDlgPage3(CWnd* parent) : CFlagPage(IDD_PAGE3, parent, kRows) {}
