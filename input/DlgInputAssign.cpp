#include "input/DlgInputAssign.h"

#include <cstring>

#include "input/PadReadings.h"
#include "res/resource.h"
#include "ui/ComboBox.h"
#include "ui/Dpi.h"
#include "ui/String.h"

IMPLEMENT_DYNAMIC(CDlgInputAssign, CDialog)

namespace {
int PlayerList(int input) {
    return IDC_ASSIGN_KEYBOARD1 + input;
}

// A reading every 30 ms, about 30 a second, as the pad window reads.
constexpr UINT_PTR kInputTimer = 1;
constexpr UINT kReadingMs = 30;

// The hint's gap below the lowest control and its margins, in dialog units.
constexpr int kHintGap = 6;
constexpr int kHintMargin = 7;
constexpr int kHintHeight = 8;

RECT Units(HWND dialog, int left, int top, int right, int bottom) {
    RECT rect = {left, top, right, bottom};
    ::MapDialogRect(dialog, &rect);
    return rect;
}
} // namespace

CDlgInputAssign::CDlgInputAssign(CWnd* parent) : CDialog(IDD_INPUTASSIGN, parent) {}

const MessageTable* CDlgInputAssign::GetMessageTable() const {
    static const MessageEntry entries[] = {
        OnCommandEntry(IDOK, &CDlgInputAssign::OnCancel),
        OnMessageEntry(WM_ACTIVATE, &CDlgInputAssign::OnActivate),
        OnMessageEntry(WM_TIMER, &CDlgInputAssign::OnTimer),
        OnMessageEntry(WM_CTLCOLORSTATIC, &CDlgInputAssign::OnCtlColorStatic),
        OnMessageEntry(WM_DPICHANGED, &CDlgInputAssign::OnDpiChanged),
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
    const CString format = CString::FromResource(IDS_PLAYER_ITEM);
    for (int i = 0; i < kInputCount; ++i) {
        for (int p = 0; p < kPlayerChoices; ++p) {
            CString item;
            item.Format(format, p + 1);
            InsertComboItem(this, PlayerList(i), p, item);
        }
    }
    std::memcpy(m_players, g_config.PlayerAssign, sizeof m_players);
    for (int i = 0; i < kInputCount; ++i)
        m_selections[i] = m_players[i];

    int lists[kInputCount];
    for (int i = 0; i < kInputCount; ++i)
        lists[i] = PlayerList(i);
    m_litLabels.Attach(m_hWnd, lists, kInputCount);
    m_live = CInputLiveCheck(g_config.KeyAssign);
    // The window of an earlier DoModal of this object took its timer along.
    m_reading = false;
    AddHint();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgInputAssign::AddHint() {
    HWND hint =
        ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                          0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_ASSIGN_HINT)),
                          ::GetModuleHandleW(nullptr), nullptr);
    if (hint == nullptr)
        return;
    ::SendMessageW(hint, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    GetDlgItem(IDC_ASSIGN_HINT)->SetWindowText(CString::FromResource(IDS_ASSIGN_HINT));
    const LONG needed = PlaceHint();
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    if (needed > client.bottom) {
        RECT window = {};
        ::GetWindowRect(m_hWnd, &window);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left,
                       window.bottom - window.top + needed - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LONG CDlgInputAssign::PlaceHint() {
    HWND hint = ::GetDlgItem(m_hWnd, IDC_ASSIGN_HINT);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    LONG lowest = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == hint)
            continue;
        RECT rect = {};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.bottom > lowest)
            lowest = rect.bottom;
    }
    const RECT gap = Units(m_hWnd, kHintMargin, kHintGap, kHintMargin, kHintHeight);
    ::MoveWindow(hint, gap.left, lowest + gap.top, client.right - 2 * gap.left, gap.bottom,
                 ::IsWindowVisible(m_hWnd));
    return lowest + gap.top + gap.bottom + gap.top;
}

LRESULT CDlgInputAssign::OnDpiChanged(WPARAM, LPARAM lParam) {
    // The dialog manager rescales the template's controls and font first.
    Default();
    CDpi::TakeSuggestedRect(m_hWnd, lParam);
    SendDlgItemMessage(IDC_ASSIGN_HINT, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0),
                       FALSE);
    PlaceHint();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT CDlgInputAssign::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
    if (HBRUSH lit =
            m_litLabels.ColorFor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(lit);
    return Default();
}

BOOL CDlgInputAssign::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)
        return CDialog::PreTranslateMessage(msg);
    switch (msg->wParam) {
    // Moving on, closing and opening a list stay the keyboard's.
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_F4:
        return FALSE;
    default:
        break;
    }
    HWND list = msg->hwnd;
    const bool inClosedList = ::GetParent(list) == m_hWnd &&
                              ::GetDlgCtrlID(list) >= PlayerList(0) &&
                              ::GetDlgCtrlID(list) <= PlayerList(kInputCount - 1) &&
                              !::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0);
    // A key of a set is being tried: it lights its keyboard's row and changes no list.
    return inClosedList && m_live.KeyboardOf(static_cast<std::uint32_t>(msg->wParam)) >= 0;
}

LRESULT CDlgInputAssign::OnActivate(WPARAM wParam, LPARAM) {
    // The dialog's own handling gives the focus back to the control that had it.
    const LRESULT result = Default();
    if (LOWORD(wParam) == WA_INACTIVE) {
        StopReading();
    } else if (!m_reading) {
        m_reading = ::SetTimer(m_hWnd, kInputTimer, kReadingMs, nullptr) != 0;
        ReadInputs();
    }
    return result;
}

LRESULT CDlgInputAssign::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == kInputTimer)
        ReadInputs();
    return 0;
}

void CDlgInputAssign::StopReading() {
    if (m_reading)
        ::KillTimer(m_hWnd, kInputTimer);
    m_reading = false;
    m_litLabels.Light(0);
}

void CDlgInputAssign::ReadInputs() {
    // Between activations the timer goes on, reading nothing: only WM_ACTIVATE stops it,
    // so a moment in which another window is active cannot end the live check.
    if (::GetActiveWindow() != m_hWnd) {
        m_litLabels.Light(0);
        return;
    }
    CInputLiveCheck::KeysDown down;
    for (std::uint32_t code : g_config.KeyAssign) {
        const int key = static_cast<int>(code & 0xFF);
        if (::GetAsyncKeyState(key) & 0x8000)
            down.set(static_cast<size_t>(key));
    }
    CPadPressReader::Readings pads;
    ReadPads(pads);
    m_litLabels.Light(m_live.InUse(down, pads));
}

void CDlgInputAssign::OnOK() {
    StopReading();
    UpdateData(TRUE);
    for (int i = 0; i < kInputCount; ++i)
        m_players[i] = ValueFromSelection(m_selections[i], m_players[i]);
    std::memcpy(g_config.PlayerAssign, m_players, sizeof m_players);
    CDialog::OnOK();
}

void CDlgInputAssign::OnCancel() {
    OnOK();
}
