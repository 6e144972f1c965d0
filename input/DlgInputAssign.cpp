/*
 * Runs the input-to-player dialog. At start, the combo lists fill from g_config.PlayerAssign
 * through m_players and m_selections. Each list change is reported to g_windowSession, and OnOK
 * writes the chosen players back. The window grows to hold a hint line below its lowest control,
 * and the labels and hint are laid out again after a DPI change. While the dialog is active, the
 * live-check timer calls ReadInputs, which polls the assigned keys and the pads and lights the
 * labels of the inputs in use.
 */
#include "input/DlgInputAssign.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DialogGeometry.h"
#include "res/resource.h"
#include "ui/ComboBox.h"
#include "ui/Dpi.h"
#include "ui/String.h"

IMPLEMENT_DYNAMIC(CDlgInputAssign, CDialog)

namespace {
constexpr int PlayerList(std::size_t input) {
    // The list ids run consecutively from IDC_ASSIGN_KEYBOARD1, one per input in PlayerAssign's
    // order.
    return IDC_ASSIGN_KEYBOARD1 + static_cast<int>(input);
}

// The hint's gap below the lowest control and its margins, and a line of it, in dialog
// units.
constexpr int kHintGap = 6;
constexpr int kHintMargin = 7;
constexpr int kHintLineHeight = 8;

// Lines are counted by newlines: text with two newlines gives 3. The buffer has room for the
// terminator that GetWindowTextW writes.
int LineCount(HWND control) {
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(control, text.data(), length + 1);
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
}
} // namespace

CDlgInputAssign::CDlgInputAssign(CWnd* parent) : CDialog(IDD_INPUTASSIGN, parent) {}

template <std::size_t Input> void CDlgInputAssign::OnPlayerChange() {
    // This only tells the window session of the change; the selection itself is read into
    // m_players at OnOK.
    g_windowSession.Act(CFieldSet::Player(static_cast<int>(Input)));
}

template <std::size_t... Input>
const MessageTable* CDlgInputAssign::BuildMessageTable(const MessageTable* base,
                                                       std::index_sequence<Input...>) {
    // The pack expansion makes one entry per input, each bound to its own OnPlayerChange
    // instantiation. IDOK goes to OnCancel, which commits through OnOK. The function-local statics
    // build the table once.
    static const MessageEntry entries[] = {
        OnControlEntry(CBN_SELCHANGE, PlayerList(Input),
                       &CDlgInputAssign::OnPlayerChange<Input>)...,
        OnCommandEntry(IDOK, &CDlgInputAssign::OnCancel),
        OnMessageEntry(WM_ACTIVATE, &CDlgInputAssign::OnActivate),
        OnMessageEntry(WM_TIMER, &CDlgInputAssign::OnTimer),
        OnMessageEntry(WM_CTLCOLORSTATIC, &CDlgInputAssign::OnCtlColorStatic),
        OnMessageEntry(WM_DPICHANGED, &CDlgInputAssign::OnDpiChanged),
    };
    static const MessageTable table(base, entries);
    return &table;
}

const MessageTable* CDlgInputAssign::GetMessageTable() const {
    return BuildMessageTable(CDialog::GetMessageTable(), std::make_index_sequence<kInputCount>());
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
    // Player p sits at list index p, so each stored value also serves as the list's selection.
    std::memcpy(m_players, g_config.PlayerAssign, sizeof m_players);
    for (int i = 0; i < kInputCount; ++i)
        m_selections[i] = m_players[i];

    int lists[kInputCount];
    for (int i = 0; i < kInputCount; ++i)
        lists[i] = PlayerList(i);
    // The labels are found through the lists' ids, and LineUpLabels needs them attached.
    m_litLabels.Attach(m_hWnd, lists, kInputCount);
    LineUpLabels();
    m_live = CInputLiveCheck(g_config.KeyAssign);
    m_liveCheck.Attach(m_hWnd);
    AddHint();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgInputAssign::LineUpLabels() {
    // Pads 4 to 6 stand beside pads 1 to 3, their lists level with theirs: so are their
    // labels, to the pixel (the template has them a little higher).
    const CDialogGeometry geometry(m_hWnd);
    constexpr int kFirstPad = 2, kPadsPerColumn = 3;
    // Inputs 2 to 4 are pads 1 to 3, and inputs 5 to 7 are pads 4 to 6. Each right label takes the
    // top of the label to its left.
    for (int i = kFirstPad; i < kFirstPad + kPadsPerColumn; ++i) {
        HWND left = m_litLabels.Label(i);
        HWND right = m_litLabels.Label(i + kPadsPerColumn);
        if (left != nullptr && right != nullptr)
            geometry.SetTop(right, geometry.ChildRect(left).top);
    }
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
    CDialogGeometry(m_hWnd).GrowToHold(PlaceHint());
}

LONG CDlgInputAssign::PlaceHint() {
    HWND hint = ::GetDlgItem(m_hWnd, IDC_ASSIGN_HINT);
    const CDialogGeometry geometry(m_hWnd);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    LONG lowest = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The hint itself is skipped, so placing it again after a DPI change does not push it
        // below its own old position.
        if (child != hint)
            lowest = std::max(lowest, geometry.ChildRect(child).bottom);
    }
    const int margin = geometry.Across(kHintMargin);
    const int gap = geometry.Down(kHintGap);
    const int height = geometry.Down(kHintLineHeight * LineCount(hint));
    ::MoveWindow(hint, margin, lowest + gap, client.right - 2 * margin, height,
                 ::IsWindowVisible(m_hWnd));
    // The height returned adds a gap below the hint as well, so the space above and below it is
    // equal.
    return lowest + gap + height + gap;
}

LRESULT CDlgInputAssign::OnDpiChanged(WPARAM, LPARAM lParam) {
    // The dialog manager rescales the template's controls and font first.
    Default();
    // The window takes the suggested rectangle and is not grown here; only the hint is moved.
    CDpi::TakeSuggestedRect(m_hWnd, lParam);
    LineUpLabels();
    SendDlgItemMessage(IDC_ASSIGN_HINT, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0),
                       FALSE);
    PlaceHint();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT CDlgInputAssign::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
    // Labels the live check has lit get its brush; other static controls draw as the dialog would.
    if (HBRUSH lit =
            m_litLabels.ColorFor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(lit);
    return Default();
}

BOOL CDlgInputAssign::PreTranslateMessage(MSG* msg) {
    // Messages the tried-keys filter holds are swallowed before the dialog's navigation sees them.
    if (m_triedKeys.Holds(*msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CDlgInputAssign::OnActivate(WPARAM wParam, LPARAM) {
    // The dialog's own handling gives the focus back to the control that had it.
    const LRESULT result = Default();
    m_liveCheck.OnActivate(wParam);
    return result;
}

LRESULT CDlgInputAssign::OnTimer(WPARAM wParam, LPARAM) {
    m_liveCheck.OnTimer(wParam);
    return 0;
}

void CDlgInputAssign::ReadInputs(bool inFront) {
    // Out of the foreground, Light gets 0 and no input is read.
    if (!inFront) {
        m_litLabels.Light(0);
        return;
    }
    CInputLiveCheck::KeysDown down;
    for (std::uint32_t code : g_config.KeyAssign) {
        // Only the low byte of each assigned code is polled as a virtual key; bit 15 of
        // GetAsyncKeyState means the key is down now.
        const int key = static_cast<int>(code & 0xFF);
        if (::GetAsyncKeyState(key) & 0x8000)
            down.set(static_cast<size_t>(key));
    }
    CPadPressReader::Readings pads;
    m_pads.Read(pads);
    m_litLabels.Light(m_live.InUse(down, pads));
}

void CDlgInputAssign::OnOK() {
    // The live check is stopped before committing.
    m_liveCheck.Stop();
    UpdateData(TRUE);
    for (int i = 0; i < kInputCount; ++i)
        m_players[i] = ValueFromSelection(m_selections[i], m_players[i]);
    std::memcpy(g_config.PlayerAssign, m_players, sizeof m_players);
    CDialog::OnOK();
}

void CDlgInputAssign::OnCancel() {
    OnOK();
}
