#include "input/DlgKeyConfig.h"

#include <cstring>

#include "input/DlgKBKeyGet.h"
#include "input/KeyCode2Str.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgKeyConfig, CDialog)

CDlgKeyConfig::CDlgKeyConfig(CWnd* parent, const std::uint32_t* keys)
    : CDialog(IDD_KEYCONFIG, parent) {
    std::memcpy(m_keys, keys, sizeof m_keys);
}

// One change handler per row, bound to the row's button.
template <std::size_t... RowIndex>
const MessageTable* CDlgKeyConfig::BuildMessageTable(const MessageTable* base,
                                                     std::index_sequence<RowIndex...>) {
    static const MessageEntry entries[] = {
        OnControlEntry(BN_CLICKED, kRows[RowIndex].buttonId, &CDlgKeyConfig::OnChange<RowIndex>)...,
        OnControlEntry(BN_CLICKED, IDC_KEY_DEFAULTS, &CDlgKeyConfig::OnResetKeys),
        OnCommandEntry(IDOK, &CDlgKeyConfig::OnCommit),
    };
    static const MessageTable table(base, entries);
    return &table;
}

const MessageTable* CDlgKeyConfig::GetMessageTable() const {
    return BuildMessageTable(CDialog::GetMessageTable(), std::make_index_sequence<kRowCount>());
}

void CDlgKeyConfig::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kRowCount; ++i)
        DDX_Text(pDX, kRows[i].labelId, m_labels[i]);
}

BOOL CDlgKeyConfig::OnInitDialog() {
    CDialog::OnInitDialog();
    RefreshLabels();
    return TRUE;
}

void CDlgKeyConfig::RefreshLabels() {
    for (int i = 0; i < kRowCount; ++i) {
        // Only the low byte names the key; codes past the table show "エラー".
        const std::uint8_t code = static_cast<std::uint8_t>(m_keys[kRows[i].entry] & 0xFF);
        m_labels[i].Format(CString::FromResource(kRows[i].formatId), g_keyNames.GetName(code));
    }
    UpdateData(FALSE);
}

void CDlgKeyConfig::CaptureKey(int entry) {
    CDlgKBKeyGet capture(this);
    const INT_PTR code = capture.DoModal();
    // 0: closed without a key. -1: the window could not be created (or the program is
    // quitting); neither is a key, so the row keeps its code.
    if (code <= 0)
        return;
    m_keys[entry] = static_cast<std::uint32_t>(code);
    RefreshLabels();
}

void CDlgKeyConfig::OnResetKeys() {
    // The defaults reach g_config at once, before the window closes.
    g_config.SetDefaultKeys();
    std::memcpy(m_keys, g_config.KeyAssign, sizeof m_keys);
    RefreshLabels();
}

void CDlgKeyConfig::OnCommit() {
    std::memcpy(g_config.KeyAssign, m_keys, sizeof m_keys);
    CDialog::OnOK();
}

void CDlgKeyConfig::OnCancel() {
    OnCommit();
}
