#include "input/DlgPadConfig.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "input/DialogGeometry.h"
#include "input/PadClashes.h"
#include "res/resource.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/Dpi.h"
#include "ui/FontDC.h"
#include "ui/LineBreaker.h"
#include "ui/ResourceLanguage.h"
#include "ui/String.h"
#include "ui/TextCodec.h"

IMPLEMENT_DYNAMIC(CDlgPadConfig, CDialog)

namespace {
// The lists of A, B, C and D, in game button order (the template has D before C).
constexpr int kButtonLists[CDlgPadConfig::kGameButtonCount] = {IDC_PAD_BUTTON_A, IDC_PAD_BUTTON_B,
                                                               IDC_PAD_BUTTON_C, IDC_PAD_BUTTON_D};
// Their clash marks, in the same order.
constexpr int kMarks[CDlgPadConfig::kGameButtonCount] = {IDC_PAD_MARK_A, IDC_PAD_MARK_B,
                                                         IDC_PAD_MARK_C, IDC_PAD_MARK_D};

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

// The made controls, in dialog units: the gap between a list and its mark, and the
// frame's inner margin right of the marks; the lines below the frame, each room for two
// lines of text, a blank half line between them, and the margin below them.
constexpr int kMarkGap = 3;
constexpr int kFrameMargin = 4;
constexpr int kNoteGap = 4;
constexpr int kLegendGap = 6;
constexpr int kBottomMargin = 6;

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

// The frame round the button lists.
HWND FrameOf(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        if (::lstrcmpiW(name, L"Button") == 0 &&
            (::GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
            return child;
    }
    return nullptr;
}

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
}

int LineHeight(HWND window, HFONT font) {
    const CFontDC dc(window, font);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

int TextWidth(HWND window, HFONT font, const std::wstring& text) {
    const CFontDC dc(window, font);
    RECT rect = {0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return rect.right - rect.left;
}

// `text` broken into the lines of the static `line` where its width runs out, at the best
// place the line-break rules allow (CLineBreaker), and nowhere else.
std::wstring BrokenToFit(HWND line, const std::wstring& text) {
    RECT room = {};
    ::GetClientRect(line, &room);
    if (room.right <= 0)
        return text;
    const CFontDC dc(line, FontOf(line));
    const CLineBreaker breaker(room.right, [&dc](std::u16string_view piece) {
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(piece.data()),
                                static_cast<int>(piece.size()), &size);
        return static_cast<int>(size.cx);
    });
    std::wstring broken;
    for (const std::u16string& piece : breaker.Break(std::u16string(text.begin(), text.end()))) {
        if (!broken.empty())
            broken += L'\n';
        broken.append(piece.begin(), piece.end());
    }
    return broken;
}

std::wstring FromResource(UINT id, const std::string& argument) {
    CString text;
    text.Format(CString::FromResource(id), argument.c_str());
    return SjisToUtf16(text.GetString());
}

void SetText(HWND control, const std::wstring& text) {
    const int length = ::GetWindowTextLengthW(control);
    std::wstring now(static_cast<size_t>(length) + 1, L'\0');
    now.resize(static_cast<size_t>(::GetWindowTextW(control, now.data(), length + 1)));
    if (now != text)
        ::SetWindowTextW(control, text.c_str());
}

bool HasTwoLines(HWND control) {
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(control, text.data(), length + 1);
    return text.find(L'\n') != std::wstring::npos;
}
} // namespace

CDlgPadConfig::CDlgPadConfig(CWnd* parent) : CDialog(IDD_PADCONFIG, parent) {}

// The pad list first, then the lists of A to D in game button order.
static_assert(kLists[0] == IDC_PAD_INDEX && kLists[1] == kButtonLists[0] &&
              kLists[2] == kButtonLists[1] && kLists[3] == kButtonLists[2] &&
              kLists[4] == kButtonLists[3]);
template <std::size_t ListIndex> void CDlgPadConfig::OnListChange() {
    if constexpr (ListIndex == 0)
        OnPadChange();
    else
        OnButtonChange(static_cast<int>(ListIndex) - 1);
}

// For each of the five lists: its choice, and the tips kept off it while it is dropped.
template <std::size_t... ListIndex>
const MessageTable* CDlgPadConfig::BuildMessageTable(const MessageTable* base,
                                                     std::index_sequence<ListIndex...>) {
    static const MessageEntry entries[] = {
        OnControlEntry(CBN_SELCHANGE, kLists[ListIndex],
                       &CDlgPadConfig::OnListChange<ListIndex>)...,
        OnControlEntry(CBN_DROPDOWN, kLists[ListIndex], &CDlgPadConfig::OnListDropDown)...,
        OnControlEntry(CBN_CLOSEUP, kLists[ListIndex], &CDlgPadConfig::OnListCloseUp)...,
        OnMessageEntry(WM_DPICHANGED, &CDlgPadConfig::OnDpiChanged),
        OnMessageEntry(WM_ACTIVATE, &CDlgPadConfig::OnActivate),
        OnMessageEntry(WM_TIMER, &CDlgPadConfig::OnTimer),
        OnMessageEntry(WM_CTLCOLORSTATIC, &CDlgPadConfig::OnCtlColorStatic),
    };
    static const MessageTable table(base, entries);
    return &table;
}

const MessageTable* CDlgPadConfig::GetMessageTable() const {
    return BuildMessageTable(CDialog::GetMessageTable(),
                             std::make_index_sequence<std::size(kLists)>());
}

void CDlgPadConfig::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_PAD_INDEX, m_padIndex);
    for (int b = 0; b < kGameButtonCount; ++b)
        DDX_CBIndex(pDX, kButtonLists[b], m_shownButtons[b]);
}

BOOL CDlgPadConfig::OnInitDialog() {
    CDialog::OnInitDialog();
    std::memcpy(m_buttons, g_config.PadButtonAssign, sizeof m_buttons);

    PlaceLists(CDpi::OfWindow(m_hWnd));
    FillList(this, IDC_PAD_INDEX, CString::FromResource(IDS_PAD_ITEM), kPadCount);
    for (int id : kButtonLists)
        FillList(this, id, CString::FromResource(IDS_PAD_BUTTON_ITEM), kPadButtonCount);
    AddTooltips();
    AddNotes();
    m_litLabels.Attach(m_hWnd, kButtonLists, kGameButtonCount);
    m_liveCheck.Attach(m_hWnd);

    m_padIndex = 0;
    ShowPad(0);
    UpdateData(FALSE);
    UpdateMarks();
    ShowNote(CPadLiveCheck::Note{});
    return TRUE;
}

void CDlgPadConfig::PlaceLists(UINT dpi) {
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
    if (!m_tips.Create(m_hWnd))
        return;
    m_tips.Fit(CDpi::OfWindow(m_hWnd));
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    for (const auto& list : kReaderLists) {
        const UINT textId =
            list.list == CPadPressReader::List::Pad ? IDS_TIP_PAD_LIST : IDS_TIP_BUTTON_LIST;
        // In the window's language, whatever the thread's UI language is.
        m_tips.AddForControl(::GetDlgItem(m_hWnd, list.id),
                             CResourceLanguage::String(module, textId));
    }
}

LRESULT CDlgPadConfig::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    // The dialog manager rescales what the template places in dialog units first.
    Default();
    CDpi::TakeSuggestedRect(m_hWnd, lParam);
    // The window may not report its new DPI yet; the message names it.
    const UINT dpi = HIWORD(wParam);
    PlaceLists(dpi);
    m_tips.Fit(dpi);
    for (int id : kMarks)
        SendDlgItemMessage(id, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(m_hWnd)), FALSE);
    for (int id : {IDC_PAD_NOTE, IDC_PAD_LEGEND})
        SendDlgItemMessage(id, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(m_hWnd)), FALSE);
    WidenForMarks();
    UpdateMarks();
    PlaceNotes();
    // The note's lines where the new scale's width runs out.
    HWND note = ::GetDlgItem(m_hWnd, IDC_PAD_NOTE);
    SetText(note, BrokenToFit(note, m_noteText));
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

void CDlgPadConfig::AddNotes() {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    auto make = [&](int id, HFONT font) {
        HWND control = ::CreateWindowExW(
            0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    for (int id : kMarks)
        make(id, FontOf(m_hWnd));
    make(IDC_PAD_NOTE, FontOf(m_hWnd));
    make(IDC_PAD_LEGEND, FontOf(m_hWnd));
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PAD_NOTE), SW_SHOWNA);
    WidenForMarks();
    PlaceNotes();
    GrowToHoldNotes();
}

// Marks right of their lists inside the frame, a line's height, or two lines centred on
// the list's row when a mark is broken in two; the live check's line and the legend below
// the frame, across its width.
void CDlgPadConfig::PlaceNotes() {
    HWND frame = FrameOf(m_hWnd);
    if (frame == nullptr)
        return;
    const CDialogGeometry geometry(m_hWnd);
    const RECT box = geometry.ChildRect(frame);
    const int markLine = LineHeight(m_hWnd, FontOf(m_hWnd));
    // Once the window shows, what a control leaves must be drawn again.
    const BOOL repaint = ::IsWindowVisible(m_hWnd);
    for (int b = 0; b < kGameButtonCount; ++b) {
        const RECT list = geometry.ChildRect(kButtonLists[b]);
        HWND mark = ::GetDlgItem(m_hWnd, kMarks[b]);
        const int left = list.right + geometry.Across(kMarkGap);
        const int right = box.right - geometry.Across(kFrameMargin);
        const int height = HasTwoLines(mark) ? 2 * markLine : markLine;
        const int top = (list.top + list.bottom - height) / 2;
        ::MoveWindow(mark, left, top, right - left, height, repaint);
    }
    const int twoLines = 2 * LineHeight(m_hWnd, FontOf(m_hWnd));
    const int noteTop = box.bottom + geometry.Down(kNoteGap);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_PAD_NOTE), box.left, noteTop, box.right - box.left,
                 twoLines, repaint);
    const int legendTop = noteTop + twoLines + geometry.Down(kLegendGap);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_PAD_LEGEND), box.left, legendTop, box.right - box.left,
                 twoLines, repaint);
}

void CDlgPadConfig::GrowToHoldNotes() {
    const CDialogGeometry geometry(m_hWnd);
    geometry.GrowToHold(geometry.ChildRect(IDC_PAD_LEGEND).bottom + geometry.Down(kBottomMargin));
}

// The widest mark, one that names the three other lists, fits on one line right of the
// lists: the frame, and the window with it, grow to hold it as far as the screen allows.
void CDlgPadConfig::WidenForMarks() {
    HWND frame = FrameOf(m_hWnd);
    if (frame == nullptr)
        return;
    int widest = 0;
    for (unsigned others : {0xEu, 0xDu, 0xBu, 0x7u})
        widest =
            std::max(widest, TextWidth(m_hWnd, FontOf(m_hWnd),
                                       FromResource(IDS_PAD_MARK, CPadClashes::Letters(others))));
    const CDialogGeometry geometry(m_hWnd);
    const RECT box = geometry.ChildRect(frame);
    LONG listRight = 0;
    for (int id : kButtonLists)
        listRight = std::max(listRight, geometry.ChildRect(id).right);
    const LONG needed =
        listRight + geometry.Across(kMarkGap) + widest + geometry.Across(kFrameMargin);
    if (needed <= box.right)
        return;
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const LONG margin = client.right - box.right;
    geometry.WidenToHold(needed + margin);
    ::GetClientRect(m_hWnd, &client);
    const LONG right = std::min(needed, client.right - margin);
    ::MoveWindow(frame, box.left, box.top, right - box.left, box.bottom - box.top, FALSE);
}

void CDlgPadConfig::UpdateMarks() {
    int shown[kGameButtonCount];
    for (int b = 0; b < kGameButtonCount; ++b)
        shown[b] = static_cast<int>(SendDlgItemMessage(kButtonLists[b], CB_GETCURSEL));
    const CPadClashes clashes(shown);
    HWND frame = FrameOf(m_hWnd);
    const CDialogGeometry geometry(m_hWnd);
    const RECT box = frame != nullptr ? geometry.ChildRect(frame) : RECT{};
    for (int b = 0; b < kGameButtonCount; ++b) {
        HWND mark = ::GetDlgItem(m_hWnd, kMarks[b]);
        const unsigned others = clashes.Others(b);
        std::wstring text;
        if (others != 0) {
            const std::string letters = CPadClashes::Letters(others);
            text = FromResource(IDS_PAD_MARK, letters);
            // Room from the list to the frame: a mark with several letters may need two lines.
            const RECT list = geometry.ChildRect(kButtonLists[b]);
            const int room =
                box.right - geometry.Across(kFrameMargin) - list.right - geometry.Across(kMarkGap);
            if (TextWidth(m_hWnd, FontOf(m_hWnd), text) > room)
                text = FromResource(IDS_PAD_MARK_WRAPPED, letters);
        }
        const bool wasTwoLines = HasTwoLines(mark);
        SetText(mark, text);
        if (HasTwoLines(mark) != wasTwoLines)
            PlaceNotes();
        ::ShowWindow(mark, others != 0 ? SW_SHOWNA : SW_HIDE);
    }
    HWND legend = ::GetDlgItem(m_hWnd, IDC_PAD_LEGEND);
    if (clashes.Any() && ::GetWindowTextLengthW(legend) == 0)
        SetText(legend, SjisToUtf16(CString::FromResource(IDS_PAD_LEGEND).GetString()));
    ::ShowWindow(legend, clashes.Any() ? SW_SHOWNA : SW_HIDE);
}

void CDlgPadConfig::ShowNote(const CPadLiveCheck::Note& note) {
    HWND line = ::GetDlgItem(m_hWnd, IDC_PAD_NOTE);
    if (::GetWindowTextLengthW(line) != 0 && note == m_note && m_noteShownPad == m_shownPad)
        return;
    m_note = note;
    m_noteShownPad = m_shownPad;
    CString text;
    switch (note.kind) {
    case CPadLiveCheck::Note::Kind::None:
        text = CString::FromResource(IDS_PAD_NOTE_IDLE);
        break;
    case CPadLiveCheck::Note::Kind::Unmapped:
        if (note.pad == m_shownPad)
            text.Format(CString::FromResource(IDS_PAD_NOTE_UNSET), note.button + 1, note.pad + 1);
        else
            text.Format(CString::FromResource(IDS_PAD_NOTE_OTHER_PAD), note.button + 1,
                        note.pad + 1, m_shownPad + 1);
        break;
    case CPadLiveCheck::Note::Kind::Held:
        text.Format(CString::FromResource(IDS_PAD_NOTE_HELD), note.button + 1, note.pad + 1);
        break;
    }
    m_noteText = SjisToUtf16(text.GetString());
    SetText(line, BrokenToFit(line, m_noteText));
}

LRESULT CDlgPadConfig::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
    if (HBRUSH lit =
            m_litLabels.ColorFor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(lit);
    return Default();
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
    UpdateMarks();
}

void CDlgPadConfig::OnButtonChange(int gameButton) {
    g_windowSession.Act(CFieldSet::PadButton(Entry(gameButton, m_shownPad)));
    UpdateMarks();
}

CPadPressReader::List CDlgPadConfig::FocusedList() const {
    if (!m_liveCheck.InFront())
        return CPadPressReader::List::None;
    HWND focus = ::GetFocus();
    for (const auto& list : kReaderLists) {
        if (focus != nullptr && focus == ::GetDlgItem(m_hWnd, list.id))
            return list.list;
    }
    return CPadPressReader::List::None;
}

LRESULT CDlgPadConfig::OnActivate(WPARAM wParam, LPARAM) {
    // The dialog's own handling gives the focus back to the control that had it.
    const LRESULT result = Default();
    m_liveCheck.OnActivate(wParam);
    return result;
}

LRESULT CDlgPadConfig::OnTimer(WPARAM wParam, LPARAM) {
    m_liveCheck.OnTimer(wParam);
    return 0;
}

// What is held when the reading starts again was held before: the first reading only
// notes it.
void CDlgPadConfig::ForgetHeldButtons() {
    m_padPresses.Forget();
    m_live.Forget();
}

void CDlgPadConfig::TakeReading(bool inFront) {
    if (!inFront) {
        ForgetHeldButtons();
        m_litLabels.Light(0);
        ShowNote(CPadLiveCheck::Note{});
        return;
    }
    CPadPressReader::Readings pads;
    m_pads.Read(pads);
    const CPadPressReader::Action action = m_padPresses.Read(FocusedList(), m_shownPad, pads);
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
        // As if chosen in the list, which tells of no selection that is set for it.
        OnButtonChange(action.gameButton);
        for (const auto& list : kReaderLists) {
            if (list.list == action.nextFocus)
                SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, list.id)),
                            TRUE);
        }
        break;
    }
    }
    int shown[kGameButtonCount];
    for (int b = 0; b < kGameButtonCount; ++b)
        shown[b] = static_cast<int>(SendDlgItemMessage(kButtonLists[b], CB_GETCURSEL));
    const CPadLiveCheck::Result live = m_live.Read(pads, m_shownPad, shown, FocusedList(), action);
    m_litLabels.Light(live.lit);
    ShowNote(live.note);
}

void CDlgPadConfig::OnOK() {
    m_liveCheck.Stop();
    UpdateData(TRUE);
    KeepShownPad();
    std::memcpy(g_config.PadButtonAssign, m_buttons, sizeof m_buttons);
    CDialog::OnOK();
}

void CDlgPadConfig::OnCancel() {
    OnOK();
}
