#include "input/DlgInputAssign.h"

#include <cstring>
#include <string>

#include "res/resource.h"
#include "ui/TextCodec.h"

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
    // Explicit positions: the template's sort style never reorders them, so index i is
    // player i + 1.
    static const char* const kPlayers[kPlayerChoices] = {"PLAYER1", "PLAYER2", "PLAYER3",
                                                         "PLAYER4", "PLAYER5", "PLAYER6"};
    for (int i = 0; i < kInputCount; ++i) {
        for (int p = 0; p < kPlayerChoices; ++p) {
            const std::wstring text = SjisToUtf16(kPlayers[p]);
            SendDlgItemMessage(PlayerList(i), CB_INSERTSTRING, static_cast<WPARAM>(p),
                               reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    std::memcpy(m_players, g_config.PlayerAssign, sizeof m_players);
    for (int i = 0; i < kInputCount; ++i) {
        // A player without an item shows as no selection (a list given an index past its
        // end may keep its old selection instead).
        const int player = m_players[i];
        m_selections[i] = player >= 0 && player < kPlayerChoices ? player : -1;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDlgInputAssign::OnOK() {
    UpdateData(TRUE);
    for (int i = 0; i < kInputCount; ++i) {
        // No selection: the stored player lies outside 1 to 6 and the user left it
        // alone; keep it rather than the list's -1.
        if (m_selections[i] >= 0)
            m_players[i] = m_selections[i];
    }
    std::memcpy(g_config.PlayerAssign, m_players, sizeof m_players);
    CDialog::OnOK();
}

void CDlgInputAssign::OnCancel() {
    OnOK();
}
