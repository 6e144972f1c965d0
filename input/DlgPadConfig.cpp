#include "input/DlgPadConfig.h"

#include <cstring>

#include "res/resource.h"
#include "ui/ComboBox.h"
#include "ui/Dpi.h"
#include "ui/String.h"

IMPLEMENT_DYNAMIC(CDlgPadConfig, CDialog)

namespace {
// The lists of A, B, C and D, in game button order (the template has D before C).
constexpr int kButtonLists[CDlgPadConfig::kGameButtonCount] = {IDC_PAD_BUTTON_A, IDC_PAD_BUTTON_B,
                                                               IDC_PAD_BUTTON_C, IDC_PAD_BUTTON_D};

// Where the lists sit, in pixels of the client area at 100%; the heights include the
// dropped lists. The button lists go down in steps of 27 from 80.
struct ListPlace {
    int id;
    int x, y, width, height;
};
constexpr ListPlace kListPlaces[] = {
    {IDC_PAD_INDEX, 85, 20, 100, 300},
    {kButtonLists[0], 110, 80 + 27 * 0, 100, 300},
    {kButtonLists[1], 110, 80 + 27 * 1, 100, 300},
    {kButtonLists[2], 110, 80 + 27 * 2, 100, 300},
    {kButtonLists[3], 110, 80 + 27 * 3, 100, 300},
};

int Entry(int gameButton, int pad) {
    return gameButton * CDlgPadConfig::kPadCount + pad;
}

// Item i is the stored value i, named from `format` with i + 1.
void FillList(CWnd* dialog, int listId, const char* format, int count) {
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format(format, i + 1);
        InsertComboItem(dialog, listId, i, item);
    }
    dialog->SendDlgItemMessage(listId, CB_SETCURSEL, 0);
}
} // namespace

CDlgPadConfig::CDlgPadConfig(CWnd* parent) : CDialog(IDD_PADCONFIG, parent) {}

const MessageTable* CDlgPadConfig::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnControlEntry(CBN_SELCHANGE, IDC_PAD_INDEX, &CDlgPadConfig::OnPadChange),
        OnMessageEntry(WM_DPICHANGED, &CDlgPadConfig::OnDpiChanged),
    };
    static const MessageTable table(CDialog::GetMessageTable(), entries);
    return &table;
}

void CDlgPadConfig::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_PAD_INDEX, m_padIndex);
    for (int b = 0; b < kGameButtonCount; ++b)
        DDX_CBIndex(pDX, kButtonLists[b], m_shownButtons[b]);
}

BOOL CDlgPadConfig::OnInitDialog() {
    CDialog::OnInitDialog();
    std::memcpy(m_buttons, g_config.PadButtonAssign, sizeof m_buttons);

    PlaceLists();
    FillList(this, IDC_PAD_INDEX, CString::FromResource(IDS_PAD_ITEM), kPadCount);
    for (int id : kButtonLists)
        FillList(this, id, CString::FromResource(IDS_PAD_BUTTON_ITEM), kPadButtonCount);

    m_padIndex = 0;
    ShowPad(0);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgPadConfig::PlaceLists() {
    const UINT dpi = CDpi::OfWindow(m_hWnd);
    for (const ListPlace& place : kListPlaces) {
        GetDlgItem(place.id)->MoveWindow(CDpi::Scale(place.x, dpi), CDpi::Scale(place.y, dpi),
                                         CDpi::Scale(place.width, dpi),
                                         CDpi::Scale(place.height, dpi), FALSE);
    }
}

LRESULT CDlgPadConfig::OnDpiChanged(WPARAM, LPARAM lParam) {
    // The dialog manager rescales what the template places in dialog units first.
    Default();
    CDpi::TakeSuggestedRect(m_hWnd, lParam);
    PlaceLists();
    return 0;
}

void CDlgPadConfig::ShowPad(int pad) {
    m_shownPad = pad;
    for (int b = 0; b < kGameButtonCount; ++b) {
        m_shownButtons[b] = m_buttons[Entry(b, pad)];
    }
}

void CDlgPadConfig::KeepShownPad() {
    for (int b = 0; b < kGameButtonCount; ++b) {
        int& stored = m_buttons[Entry(b, m_shownPad)];
        stored = ValueFromSelection(m_shownButtons[b], stored);
    }
}

void CDlgPadConfig::OnPadChange() {
    UpdateData(TRUE);
    KeepShownPad();
    if (m_padIndex >= 0 && m_padIndex < kPadCount)
        ShowPad(m_padIndex);
    UpdateData(FALSE);
}

void CDlgPadConfig::OnOK() {
    UpdateData(TRUE);
    KeepShownPad();
    std::memcpy(g_config.PadButtonAssign, m_buttons, sizeof m_buttons);
    CDialog::OnOK();
}

void CDlgPadConfig::OnCancel() {
    OnOK();
}
