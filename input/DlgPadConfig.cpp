#include "input/DlgPadConfig.h"

#include <commctrl.h>
#include <cstring>

#include "input/Joystick.h"
#include "res/resource.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/Dpi.h"
#include "ui/ResourceLanguage.h"
#include "ui/String.h"

IMPLEMENT_DYNAMIC(CDlgPadConfig, CDialog)

namespace {
// The lists of A, B, C and D, in game button order (the template has D before C).
constexpr int kButtonLists[CDlgPadConfig::kGameButtonCount] = {IDC_PAD_BUTTON_A, IDC_PAD_BUTTON_B,
                                                               IDC_PAD_BUTTON_C, IDC_PAD_BUTTON_D};

// The five lists, placed at their template corners in dialog units: each beside its
// label, on the label's row. Dialog units follow the dialog's font, as the labels do, so
// the lists stay beside them in any font and at any scale; pixels would match the labels
// only in the one font they were measured in.
constexpr int kLists[] = {IDC_PAD_INDEX, IDC_PAD_BUTTON_A, IDC_PAD_BUTTON_B, IDC_PAD_BUTTON_C,
                          IDC_PAD_BUTTON_D};
// Every list's width and its height with the list dropped, in pixels at 100%.
constexpr int kListWidth = 100;
constexpr int kListDroppedHeight = 300;

// The lists in focus order, as the press reader names them.
constexpr struct {
    int id;
    CPadPressReader::List list;
} kReaderLists[] = {
    {IDC_PAD_INDEX, CPadPressReader::List::Pad},  {IDC_PAD_BUTTON_A, CPadPressReader::List::A},
    {IDC_PAD_BUTTON_B, CPadPressReader::List::B}, {IDC_PAD_BUTTON_C, CPadPressReader::List::C},
    {IDC_PAD_BUTTON_D, CPadPressReader::List::D},
};

// A reading every 30 ms: even a quick tap is down for several readings.
constexpr UINT_PTR kPadTimer = 1;
constexpr UINT kPadReadingMs = 30;

// Pad k is the system's joystick JOYSTICKID1 + k - 1.
void ReadPad(int pad, CPadPressReader::PadReading& reading) {
    JOYINFOEX info = {};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    reading = CPadPressReader::PadReading{};
    if (CJoystick::GetPosEx(JOYSTICKID1 + static_cast<UINT>(pad), info) != JOYERR_NOERROR)
        return;
    reading.present = true;
    reading.buttons = info.dwButtons;
    const DWORD axes[] = {info.dwXpos, info.dwYpos, info.dwZpos,
                          info.dwRpos, info.dwUpos, info.dwVpos};
    for (int a = 0; a < 6; ++a)
        reading.axes[a] = static_cast<std::int32_t>(axes[a]);
    reading.hat = info.dwPOV;
}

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
        OnControlEntry(CBN_SETFOCUS, IDC_PAD_INDEX, &CDlgPadConfig::OnListFocus),
        OnControlEntry(CBN_SETFOCUS, IDC_PAD_BUTTON_A, &CDlgPadConfig::OnListFocus),
        OnControlEntry(CBN_SETFOCUS, IDC_PAD_BUTTON_B, &CDlgPadConfig::OnListFocus),
        OnControlEntry(CBN_SETFOCUS, IDC_PAD_BUTTON_C, &CDlgPadConfig::OnListFocus),
        OnControlEntry(CBN_SETFOCUS, IDC_PAD_BUTTON_D, &CDlgPadConfig::OnListFocus),
        OnMessageEntry(WM_TIMER, &CDlgPadConfig::OnTimer),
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
    AddTooltips();
    // The window of an earlier DoModal of this object took its timer along.
    m_readingPads = false;

    m_padIndex = 0;
    ShowPad(0);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgPadConfig::PlaceLists() {
    const UINT dpi = CDpi::OfWindow(m_hWnd);
    // The template of the language in use: the one this window was made from.
    const CDialogTemplate dialog =
        CDialogTemplate::Load(::GetModuleHandleW(nullptr), IDD_PADCONFIG);
    for (int id : kLists) {
        POINT corner = {};
        if (!dialog.ControlOrigin(id, corner))
            continue;
        RECT place = {corner.x, corner.y, corner.x, corner.y};
        ::MapDialogRect(m_hWnd, &place);
        GetDlgItem(id)->MoveWindow(place.left, place.top, CDpi::Scale(kListWidth, dpi),
                                   CDpi::Scale(kListDroppedHeight, dpi), FALSE);
    }
}

void CDlgPadConfig::AddTooltips() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    HWND tips = ::CreateWindowExW(
        0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, module, nullptr);
    if (tips == nullptr)
        return;
    // The dialog's font is one that has the glyphs of its Japanese texts.
    ::SendMessageW(tips, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    // Wide enough for the text at the dialog's scale, narrow enough to wrap a long one.
    ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, CDpi::Scale(400, CDpi::OfWindow(m_hWnd)));
    for (const auto& list : kReaderLists) {
        const UINT textId =
            list.list == CPadPressReader::List::Pad ? IDS_TIP_PAD_LIST : IDS_TIP_BUTTON_LIST;
        // In the window's language, whatever the thread's UI language is.
        std::wstring text = CResourceLanguage::String(module, textId);
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(m_hWnd, list.id));
        tool.lpszText = text.data();
        ::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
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

CPadPressReader::List CDlgPadConfig::FocusedList() const {
    if (::GetActiveWindow() != m_hWnd)
        return CPadPressReader::List::None;
    HWND focus = ::GetFocus();
    for (const auto& list : kReaderLists) {
        if (focus != nullptr && focus == ::GetDlgItem(m_hWnd, list.id))
            return list.list;
    }
    return CPadPressReader::List::None;
}

void CDlgPadConfig::OnListFocus() {
    if (m_readingPads)
        return;
    // What is held now was held before the focus came: the first reading only notes it.
    m_padPresses.Forget();
    m_readingPads = ::SetTimer(m_hWnd, kPadTimer, kPadReadingMs, nullptr) != 0;
    ReadPads();
}

LRESULT CDlgPadConfig::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == kPadTimer)
        ReadPads();
    return 0;
}

void CDlgPadConfig::StopReadingPads() {
    if (m_readingPads)
        ::KillTimer(m_hWnd, kPadTimer);
    m_readingPads = false;
}

// Reading stops at the first reading without a focused list in an active window: the
// focus may be only on its way from one list to the next.
void CDlgPadConfig::ReadPads() {
    const CPadPressReader::List focus = FocusedList();
    if (focus == CPadPressReader::List::None) {
        StopReadingPads();
        return;
    }
    CPadPressReader::Readings pads;
    for (int pad = 0; pad < kPadCount; ++pad)
        ReadPad(pad, pads[pad]);
    const CPadPressReader::Action action = m_padPresses.Read(focus, m_shownPad, pads);
    switch (action.kind) {
    case CPadPressReader::Action::Kind::None:
        break;
    case CPadPressReader::Action::Kind::ShowPad:
        // As if the player had chosen the pad in the list.
        SendDlgItemMessage(IDC_PAD_INDEX, CB_SETCURSEL, static_cast<WPARAM>(action.pad));
        OnPadChange();
        break;
    case CPadPressReader::Action::Kind::ChooseButton: {
        SendDlgItemMessage(kButtonLists[action.gameButton], CB_SETCURSEL,
                           static_cast<WPARAM>(action.padButton));
        for (const auto& list : kReaderLists) {
            if (list.list == action.nextFocus)
                SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, list.id)),
                            TRUE);
        }
        break;
    }
    }
}

void CDlgPadConfig::OnOK() {
    StopReadingPads();
    UpdateData(TRUE);
    KeepShownPad();
    std::memcpy(g_config.PadButtonAssign, m_buttons, sizeof m_buttons);
    CDialog::OnOK();
}

void CDlgPadConfig::OnCancel() {
    OnOK();
}
