#include "input/DlgInputAssign.h"

#include <cstring>

#include "res/resource.h"
#include "ui/ComboBox.h"

IMPLEMENT_DYNAMIC(CDlgInputAssign, CDialog)

namespace {
int PlayerList(int input) {
    return IDC_ASSIGN_KEYBOARD1 + input;
}
} // namespace

CDlgInputAssign::CDlgInputAssign(CWnd* parent) : CDialog(IDD_INPUTASSIGN, parent) {}

const MessageTable* CDlgInputAssign::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnCommandEntry(IDOK, &CDlgInputAssign::OnCancel),
    };
    static const MessageTable table(CDialog::GetMessageTable(), entries);
    return &table;
}

void CDlgInputAssign::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < kInputCount; ++i)
        DDX_CBIndex(pDX, PlayerList(i), m_selections[i]);
}

BOOL CDlgInputAssign::OnInitDialog() {
    CDialog::OnInitDialog();
    // Item i is player i + 1.
    static const char* const kPlayers[kPlayerChoices] = {"PLAYER1", "PLAYER2", "PLAYER3",
                                                         "PLAYER4", "PLAYER5", "PLAYER6"};
    for (int i = 0; i < kInputCount; ++i) {
        for (int p = 0; p < kPlayerChoices; ++p)
            InsertComboItem(this, PlayerList(i), p, kPlayers[p]);
    }
    std::memcpy(m_players, g_config.PlayerAssign, sizeof m_players);
    for (int i = 0; i < kInputCount; ++i)
        m_selections[i] = m_players[i];
    UpdateData(FALSE);
    return TRUE;
}

void CDlgInputAssign::OnOK() {
    UpdateData(TRUE);
    for (int i = 0; i < kInputCount; ++i)
        m_players[i] = ValueFromSelection(m_selections[i], m_players[i]);
    std::memcpy(g_config.PlayerAssign, m_players, sizeof m_players);
    CDialog::OnOK();
}

void CDlgInputAssign::OnCancel() {
    OnOK();
}
