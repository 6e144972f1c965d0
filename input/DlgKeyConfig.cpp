#include "input/DlgKeyConfig.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DlgKBKeyGet.h"
#include "input/DialogGeometry.h"
#include "input/LitLabels.h"
#include "keys/KeyCode2Str.h"
#include "res/resource.h"
#include "ui/Dpi.h"
#include "ui/ResourceLanguage.h"
#include "ui/TextCodec.h"

IMPLEMENT_DYNAMIC(CDlgKeyConfig, CDialog)

namespace {

// The lines under the two groups, in dialog units: the mark, what it means after it (or,
// while a marked row's button has the focus, which rows share its key), and below them the
// lines about keys held together and keys being tried. They reach right up to the reset
// button, whose place the template of the language in use gives; the window grows to hold
// the last.
constexpr struct {
    int id;
    UINT textId; // 0: the mark, which has no text
    int x, y, width, height;
} kExplanation[] = {
    {IDC_KEY_LEGEND_MARK, 0, 9, 167, 10, 8},
    {IDC_KEY_LEGEND, IDS_KEY_LEGEND, 21, 167, 0, 8},
    {IDC_KEY_GHOSTING, IDS_KEY_GHOSTING, 9, 177, 0, 8},
    {IDC_KEY_TRYING, IDS_KEY_TRYING, 9, 187, 0, 8},
};
// Between a line's end and the reset button; below the last line.
constexpr int kGapToButton = 4;
constexpr int kBottomMargin = 5;

bool IsDown(int key) {
    return (::GetAsyncKeyState(key) & 0x8000) != 0;
}

std::uint8_t LowByte(std::uint32_t code) {
    return static_cast<std::uint8_t>(code & 0xFF);
}

} // namespace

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
        OnControlEntry(BN_SETFOCUS, kRows[RowIndex].buttonId,
                       &CDlgKeyConfig::OnRowFocus<RowIndex>)...,
        OnControlEntry(BN_KILLFOCUS, kRows[RowIndex].buttonId, &CDlgKeyConfig::OnRowBlur)...,
        OnControlEntry(BN_CLICKED, IDC_KEY_DEFAULTS, &CDlgKeyConfig::OnResetKeys),
        OnCommandEntry(IDOK, &CDlgKeyConfig::OnCommit),
        OnMessageEntry(WM_ACTIVATE, &CDlgKeyConfig::OnActivate),
        OnMessageEntry(WM_TIMER, &CDlgKeyConfig::OnTimer),
        OnMessageEntry(WM_CTLCOLORSTATIC, &CDlgKeyConfig::OnCtlColorStatic),
        OnMessageEntry(WM_DPICHANGED, &CDlgKeyConfig::OnDpiChanged),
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
    for (int i = 0; i < kRowCount; ++i) {
        m_rowLabels[i].Attach(::GetDlgItem(m_hWnd, kRows[i].labelId));
        // The buttons tell of their focus, for the legend line to name a marked row's
        // clash to a keyboard player.
        HWND button = ::GetDlgItem(m_hWnd, kRows[i].buttonId);
        ::SetWindowLongPtrW(button, GWL_STYLE, ::GetWindowLongPtrW(button, GWL_STYLE) | BS_NOTIFY);
    }
    // The tips of an earlier DoModal of this object went with its window.
    m_focusedRow = -1;
    for (CString& tip : m_clashTips)
        tip = CString();
    m_liveCheck.Attach(m_hWnd);
    LineUpRows();
    AddExplanation();
    AddRowTips();
    RefreshLabels();
    // The first focus is keyboard 1's first change button, not "でふぉに戻す" (first in
    // the template): a Space or Enter pressed before the player looked then opens one
    // row's prompt, which Escape leaves, instead of setting all sixteen keys back.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, kRows[0].buttonId)),
                TRUE);
    return FALSE;
}

CString CDlgKeyConfig::KeyName(std::uint32_t code) {
    const std::uint8_t key = LowByte(code);
    if (g_keyNames.GetLanguage() != Language::English || key == 0 || g_keyNames.HasName(key))
        return g_keyNames.GetName(key);
    // What the key types on the keyboard layout in use, else its code: either says which
    // key it is, where "Error" would read as if something failed.
    const UINT typed = ::MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0x7FFFFFFFu;
    CString name;
    if (typed > 0x20 && typed < 0x7F)
        name.Format("%c", static_cast<char>(typed));
    else
        name.Format("0x%02X", key);
    return name;
}

void CDlgKeyConfig::RefreshLabels() {
    for (int i = 0; i < kRowCount; ++i) {
        // Only the low byte names the key; codes past the table show "エラー".
        m_labels[i].Format(CString::FromResource(kRows[i].formatId),
                           static_cast<const char*>(KeyName(m_keys[kRows[i].entry])));
    }
    UpdateData(FALSE);
    ShowClashes();
    // What changed shows now, ahead of what the closing capture window leaves in the
    // queue (activation, focus, the live check's timer).
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

CString CDlgKeyConfig::ClashTip(const CKeyClashes& clashes, int row) const {
    const CKeyClashes::Entries others = clashes.OthersOf(kRows[row].entry);
    if (others == 0)
        return CString();
    // The other rows in the window's order: keyboard 1 top to bottom, then keyboard 2.
    const CString separator = CString::FromResource(IDS_KEY_CLASH_SEPARATOR);
    CString list;
    for (int other = 0; other < kRowCount; ++other) {
        if ((others & (1u << kRows[other].entry)) == 0)
            continue;
        const int perKeyboard = kRowCount / 2;
        const CString action = CString::FromResource(IDS_KEY_ACTION_LEFT + other % perKeyboard);
        CString named;
        named.Format(CString::FromResource(other < perKeyboard ? IDS_KEY_CLASH_ON_KEYBOARD1
                                                               : IDS_KEY_CLASH_ON_KEYBOARD2),
                     static_cast<const char*>(action));
        if (!list.IsEmpty())
            list += separator;
        list += named;
    }
    CString tip;
    tip.Format(CString::FromResource(IDS_KEY_CLASH_TIP), static_cast<const char*>(list));
    return tip;
}

void CDlgKeyConfig::ShowClashes() {
    const CKeyClashes clashes(m_keys);
    for (int row = 0; row < kRowCount; ++row) {
        m_rowLabels[row].SetMarked(clashes.Clashes(kRows[row].entry));
        const CString tip = ClashTip(clashes, row);
        // The tips start empty, as a row without a clash has it.
        if (tip == m_clashTips[row])
            continue;
        m_clashTips[row] = tip;
        m_rowTips.SetText(static_cast<UINT_PTR>(kRows[row].labelId), SjisToUtf16(tip.GetString()));
    }
    ShowLegend(m_focusedRow);
}

namespace {
// Whether `text` (Shift-JIS) fits on the one line of the static `line`, in its font.
bool FitsOnLine(HWND line, const CString& text) {
    RECT room = {};
    ::GetClientRect(line, &room);
    HDC dc = ::GetDC(line);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(line, WM_GETFONT, 0, 0)));
    const std::wstring wide = SjisToUtf16(text.GetString());
    RECT needed = {0, 0, 0, 0};
    ::DrawTextW(dc, wide.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(line, dc);
    return needed.right - needed.left <= room.right - room.left;
}
} // namespace

void CDlgKeyConfig::ShowLegend(int row) {
    m_focusedRow = row;
    CWnd* legend = GetDlgItem(IDC_KEY_LEGEND);
    if (legend == nullptr)
        return;
    // Rows whose names do not fit on the line (a key shared by many rows) keep the legend
    // there; the row's tip names them all.
    const bool naming = row >= 0 && row < kRowCount && !m_clashTips[row].IsEmpty() &&
                        FitsOnLine(legend->GetSafeHwnd(), m_clashTips[row]);
    const CString text = naming ? m_clashTips[row] : CString::FromResource(IDS_KEY_LEGEND);
    CString shown;
    legend->GetWindowText(shown);
    if (shown != text)
        legend->SetWindowText(text);
}

void CDlgKeyConfig::LineUpRows() {
    // The template places the labels a unit or two apart: each keyboard's labels start at
    // one left edge (the rightmost of them, clear of the buttons), and keyboard 2's rows
    // stand level with keyboard 1's, to the pixel.
    const CDialogGeometry geometry(m_hWnd);
    constexpr int perKeyboard = kRowCount / 2;
    for (int first : {0, perKeyboard}) {
        LONG left = 0;
        for (int row = first; row < first + perKeyboard; ++row)
            left = std::max(left, geometry.ChildRect(kRows[row].labelId).left);
        for (int row = first; row < first + perKeyboard; ++row)
            geometry.SetLeft(::GetDlgItem(m_hWnd, kRows[row].labelId), left);
    }
    for (int row = 0; row < perKeyboard; ++row)
        geometry.SetTop(::GetDlgItem(m_hWnd, kRows[row + perKeyboard].labelId),
                        geometry.ChildRect(kRows[row].labelId).top);
}

void CDlgKeyConfig::AddExplanation() {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    const auto font = static_cast<WPARAM>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    for (const auto& line : kExplanation) {
        // In the window's language, whatever the thread's UI language is.
        const std::wstring text =
            line.textId != 0 ? CResourceLanguage::String(module, line.textId) : std::wstring();
        HWND control = ::CreateWindowExW(
            0, L"Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
            m_hWnd, reinterpret_cast<HMENU>(INT_PTR{line.id}), module, nullptr);
        ::SendMessageW(control, WM_SETFONT, font, FALSE);
    }
    m_legendMark.Attach(::GetDlgItem(m_hWnd, IDC_KEY_LEGEND_MARK));
    m_legendMark.SetMarked(true);
    PlaceExplanation();
}

void CDlgKeyConfig::PlaceExplanation() {
    const CDialogGeometry geometry(m_hWnd);
    const RECT button = geometry.ChildRect(IDC_KEY_DEFAULTS);
    LONG bottom = 0;
    for (const auto& line : kExplanation) {
        RECT place = geometry.Units(line.x, line.y, line.width, line.height);
        if (line.width == 0)
            place.right = button.left - geometry.Across(kGapToButton);
        ::MoveWindow(::GetDlgItem(m_hWnd, line.id), place.left, place.top, place.right - place.left,
                     place.bottom - place.top, TRUE);
        bottom = place.bottom;
    }
    geometry.GrowToHold(bottom + geometry.Down(kBottomMargin));
}

void CDlgKeyConfig::AddRowTips() {
    // A static lets the mouse through to the dialog, so each tip is a rectangle of the
    // dialog's, the label's own; PlaceRowTips gives it its place.
    m_rowTips.Create(m_hWnd);
    for (const Row& row : kRows)
        m_rowTips.AddForRect(static_cast<UINT_PTR>(row.labelId), L"");
    PlaceRowTips();
}

void CDlgKeyConfig::PlaceRowTips() {
    m_rowTips.Fit(CDpi::OfWindow(m_hWnd));
    const CDialogGeometry geometry(m_hWnd);
    for (const Row& row : kRows)
        m_rowTips.Place(static_cast<UINT_PTR>(row.labelId), geometry.ChildRect(row.labelId));
}

LRESULT CDlgKeyConfig::OnDpiChanged(WPARAM, LPARAM lParam) {
    // The dialog manager rescales what the template places in dialog units first.
    Default();
    CDpi::TakeSuggestedRect(m_hWnd, lParam);
    const auto font = static_cast<WPARAM>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    for (const auto& line : kExplanation)
        ::SendDlgItemMessageW(m_hWnd, line.id, WM_SETFONT, font, FALSE);
    LineUpRows();
    PlaceExplanation();
    PlaceRowTips();
    return 0;
}

void CDlgKeyConfig::CaptureKey(int entry) {
    CDlgKBKeyGet capture(this);
    for (const Row& row : kRows) {
        if (row.entry != entry)
            continue;
        // The row is its button and its label, with the clash mark the label may carry.
        RECT button, label, both;
        ::GetWindowRect(::GetDlgItem(m_hWnd, row.buttonId), &button);
        ::GetWindowRect(::GetDlgItem(m_hWnd, row.labelId), &label);
        ::UnionRect(&both, &button, &label);
        capture.PlaceBeside(both);
    }
    const INT_PTR code = capture.DoModal();
    // 0: closed without a key. -1: the window could not be created (or the program is
    // quitting); neither is a key, so the row keeps its code.
    if (code <= 0)
        return;
    m_keys[entry] = static_cast<std::uint32_t>(code);
    g_windowSession.Act(CFieldSet::Key(entry));
    RefreshLabels();
}

void CDlgKeyConfig::OnResetKeys() {
    // The defaults reach g_config at once, before the window closes; every key is the
    // player's now.
    g_windowSession.Act(CFieldSet::AllKeys());
    g_config.SetDefaultKeys();
    std::memcpy(m_keys, g_config.KeyAssign, sizeof m_keys);
    RefreshLabels();
}

LRESULT CDlgKeyConfig::OnActivate(WPARAM wParam, LPARAM) {
    // The dialog manager keeps the focus across activations.
    Default();
    m_liveCheck.OnActivate(wParam);
    return 0;
}

LRESULT CDlgKeyConfig::OnTimer(WPARAM wParam, LPARAM) {
    m_liveCheck.OnTimer(wParam);
    return 0;
}

void CDlgKeyConfig::ReadHeldKeys(bool inFront) {
    for (int row = 0; row < kRowCount; ++row) {
        const std::uint8_t key = LowByte(m_keys[kRows[row].entry]);
        m_rowLabels[row].SetLit(inFront && key != 0 && IsDown(key));
    }
}

LRESULT CDlgKeyConfig::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
    const auto label = reinterpret_cast<HWND>(lParam);
    for (const CKeyRowLabel& row : m_rowLabels) {
        if (row.GetSafeHwnd() != label || !row.IsLit())
            continue;
        return reinterpret_cast<LRESULT>(CLitLabels::LitColours(reinterpret_cast<HDC>(wParam)));
    }
    return Default();
}

BOOL CDlgKeyConfig::PreTranslateMessage(MSG* msg) {
    if (m_triedKeys.Holds(*msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgKeyConfig::OnCommit() {
    m_liveCheck.Stop();
    std::memcpy(g_config.KeyAssign, m_keys, sizeof m_keys);
    CDialog::OnOK();
}

void CDlgKeyConfig::OnCancel() {
    OnCommit();
}
