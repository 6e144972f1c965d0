/*
 * Runs every flag page from its row table. OnInitDialog loads, box clicks are reported as acts,
 * and StoreSettings writes back. ReadFlags moves g_config into m_values, UpdateData(FALSE) moves
 * them into the boxes, and StoreSettings runs the reverse.
 */
#include "pages/FlagPage.h"

#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "ui/DataExchange.h"

IMPLEMENT_DYNAMIC(CFlagPage, CCfgDialogBase)

CFlagPage::CFlagPage(UINT templateId, CWnd* parent, const FlagRow* rows, int rowCount)
    : CCfgDialogBase(templateId, parent), m_rows(rows), m_rowCount(rowCount) {}

void CFlagPage::DoDataExchange(CDataExchange* pDX) {
    CCfgDialogBase::DoDataExchange(pDX);
    for (int i = 0; i < m_rowCount; ++i)
        DDX_Check(pDX, m_rows[i].controlId, m_values[i]);
}

BOOL CFlagPage::OnInitDialog() {
    CCfgDialogBase::OnInitDialog();
    LoadSettings();
    return TRUE;
}

BOOL CFlagPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A click counts as an act even if a later click undoes it. The base OnCommand still runs, so
    // the page's own message table sees the click too.
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int i = 0; i < m_rowCount; ++i) {
            if (m_rows[i].controlId == LOWORD(wParam))
                g_windowSession.Act(CFieldSet::Flag(m_rows[i].field));
        }
    }
    return CCfgDialogBase::OnCommand(wParam, lParam);
}

void CFlagPage::ReadFlags() {
    for (int i = 0; i < m_rowCount; ++i)
        m_values[i] = (g_config.*m_rows[i].get)();
}

void CFlagPage::LoadSettings() {
    ReadFlags();
    UpdateData(FALSE);
}

void CFlagPage::StoreSettings() {
    // The boxes are read into m_values before any setter runs, so each setter gets the state the
    // page shows.
    UpdateData(TRUE);
    for (int i = 0; i < m_rowCount; ++i)
        (g_config.*m_rows[i].set)(m_values[i]);
}
