#include "pages/DlgOther.h"

#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "res/resource.h"
#include "ui/ComboBox.h"

IMPLEMENT_DYNAMIC(CDlgOther, CFlagPage)

namespace {

// Order of the boxes on the page: info, warning, debug (not the order of the bits).
const FlagRow kRows[] = {
    {IDC_LOGOUTPUT, CConfigData::kLogOutputBits, &CConfigData::GetLogOutput,
     &CConfigData::SetLogOutput},
    {IDC_LOGINFO, CConfigData::kLogInfoBits, &CConfigData::GetLogInfo, &CConfigData::SetLogInfo},
    {IDC_LOGWARNING, CConfigData::kLogWarningBits, &CConfigData::GetLogWarning,
     &CConfigData::SetLogWarning},
    {IDC_LOGDEBUG, CConfigData::kLogDebugBits, &CConfigData::GetLogDebug,
     &CConfigData::SetLogDebug},
};

// Index = stored value.
const char* const kScreenshotFormats[] = {"JPEG", "PNG", "BMP"};
constexpr int kScreenshotFormatCount = 3;

} // namespace

CDlgOther::CDlgOther(CWnd* parent) : CFlagPage(IDD_OTHER, parent, kRows) {}

const MessageTable* CDlgOther::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnControlEntry(BN_CLICKED, IDC_LOGOUTPUT, &CDlgOther::OnLogOutputClicked),
        OnControlEntry(CBN_SELCHANGE, IDC_SCREENSHOTFORMAT, &CDlgOther::OnScreenshotFormatChosen),
    };
    static const MessageTable table(CFlagPage::GetMessageTable(), entries);
    return &table;
}

BOOL CDlgOther::OnInitDialog() {
    CCfgDialogBase::OnInitDialog();
    for (int i = 0; i < kScreenshotFormatCount; ++i)
        InsertComboItem(this, IDC_SCREENSHOTFORMAT, i, kScreenshotFormats[i]);
    LoadSettings();
    return TRUE;
}

void CDlgOther::LoadSettings() {
    CFlagPage::LoadSettings();
    m_screenshotFormat = g_config.GetScreenshotFormat();
    // 3 has no entry: it is shown, and so stored, as JPEG.
    if (m_screenshotFormat < 0 || m_screenshotFormat >= kScreenshotFormatCount)
        m_screenshotFormat = 0;
    SendDlgItemMessage(IDC_SCREENSHOTFORMAT, CB_SETCURSEL, static_cast<WPARAM>(m_screenshotFormat));
    EnableLogLevels(Value(0));
}

void CDlgOther::StoreSettings() {
    CFlagPage::StoreSettings();
    m_screenshotFormat = static_cast<int>(SendDlgItemMessage(IDC_SCREENSHOTFORMAT, CB_GETCURSEL));
    g_config.SetScreenshotFormat(m_screenshotFormat);
}

void CDlgOther::OnLogOutputClicked() {
    UpdateData(TRUE);
    EnableLogLevels(Value(0));
}

// The list tells of a player's choice only: the load's own selection (a 3 shown as
// JPEG) is no act, and another run's format then stays.
void CDlgOther::OnScreenshotFormatChosen() {
    g_windowSession.Act(CFieldSet::Flag(CConfigData::kScreenshotFormatBits));
}

void CDlgOther::EnableLogLevels(int logOutput) {
    for (int id : {IDC_LOGINFO, IDC_LOGWARNING, IDC_LOGDEBUG})
        GetDlgItem(id)->EnableWindow(logOutput != 0);
}
