/*
 * Shows a message box either as MessageBoxW or as a dialog built at run time in a face that has
 * the text's glyphs. Show goes to the dialog only when the type is one it draws and the message
 * font lacks a glyph of the text, and only when a Japanese face has the text and every button
 * label. ShowInFace builds an empty template in that face and runs it with BoxProc, passing the
 * address of a Box. BoxProc keeps that address in DWLP_USER; on WM_INITDIALOG it calls Layout,
 * which creates the icon, text and buttons and sizes and centres the dialog. WM_COMMAND ends the
 * dialog only with an id from the type's button set.
 */
#include "ui/MessageBox.h"

#include <algorithm>
#include <vector>

#include "ui/DialogTemplate.h"
#include "ui/Dpi.h"
#include "ui/FontDC.h"
#include "ui/FontFallback.h"
#include "ui/LineBreaker.h"
#include "ui/TextCodec.h"

namespace {

// The buttons of one MB_ type, in the order they are created and placed from left to right.
struct ButtonSet {
    UINT type;
    std::vector<int> ids;
    int onEscape; // the answer of Escape and the close box; 0: they do nothing
};

// These are matched on type & MB_TYPEMASK. A type not listed here gives SetFor null, so WeDraw is
// false and the system's box is used. A set with onEscape 0 ignores Escape and has its close box
// grayed.
const ButtonSet kButtonSets[] = {
    {MB_OK, {IDOK}, IDOK},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {MB_YESNO, {IDYES, IDNO}, 0},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
};

struct ButtonLabel {
    int id;
    const char* label; // Shift-JIS
};

// Converted from Shift-JIS each time Label is called; the character after & is the button's
// mnemonic.
const ButtonLabel kLabels[] = {
    {IDOK, "OK"},           {IDCANCEL, "キャンセル"},
    {IDABORT, "中止(&A)"},  {IDRETRY, "再試行(&R)"},
    {IDIGNORE, "無視(&I)"}, {IDYES, "はい(&Y)"},
    {IDNO, "いいえ(&N)"},
};

struct IconForType {
    UINT type;
    LPCWSTR icon;
};

// These are matched on type & MB_ICONMASK. A type whose icon bits are not listed gets no icon
// control, and its text starts at the margin.
const IconForType kIcons[] = {
    {MB_ICONHAND, IDI_HAND},
    {MB_ICONQUESTION, IDI_QUESTION},
    {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
    {MB_ICONASTERISK, IDI_ASTERISK},
};

// Sizes in dialog units: the usual dialog margins and push buttons.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kMaxTextWidth = 280;
// These ids are above the standard button ids, so BoxProc's check on the button set never accepts
// them.
constexpr int kIdText = 0xFFFF;
constexpr int kIdIcon = 0xFFFE;

// Modality (MB_SYSTEMMODAL, MB_TASKMODAL) and the rest go to the system's box: ours is
// modal to its owner only.
constexpr UINT kTypesWeDraw = MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK;

// An id without a label gives an empty string.
std::wstring Label(int id) {
    const auto found = std::find_if(std::begin(kLabels), std::end(kLabels),
                                    [id](const ButtonLabel& l) { return l.id == id; });
    return found == std::end(kLabels) ? std::wstring() : SjisToUtf16(found->label);
}

const ButtonSet* SetFor(UINT type) {
    const auto found =
        std::find_if(std::begin(kButtonSets), std::end(kButtonSets),
                     [type](const ButtonSet& s) { return s.type == (type & MB_TYPEMASK); });
    return found == std::end(kButtonSets) ? nullptr : &*found;
}

LPCWSTR IconFor(UINT type) {
    const auto found =
        std::find_if(std::begin(kIcons), std::end(kIcons),
                     [type](const IconForType& i) { return i.type == (type & MB_ICONMASK); });
    return found == std::end(kIcons) ? nullptr : found->icon;
}

struct Box {
    std::wstring text;
    UINT type;
    const ButtonSet* buttons;
};

// Dialog units become pixels by the dialog's own font, so the result depends on the face the
// template set.
SIZE DialogUnits(HWND box, int cx, int cy) {
    RECT r = {0, 0, cx, cy};
    ::MapDialogRect(box, &r);
    return {r.right, r.bottom};
}

// Created at zero size and unpainted: Layout gives each control its place once all sizes are
// known.
HWND AddControl(HWND box, const wchar_t* className, const std::wstring& text, DWORD style, int id,
                HFONT font) {
    HWND control = ::CreateWindowExW(
        0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// `text` in lines no wider than `maxWidth` in the font of `dc`, broken where Japanese and
// English readers expect it (CLineBreaker), not wherever the width runs out.
std::wstring BrokenText(HDC dc, const std::wstring& text, int maxWidth) {
    // Break measures in the dialog's font through this lambda. char16_t and wchar_t are both
    // 16-bit here, so the casts pass the same code units.
    const CLineBreaker breaker(maxWidth, [dc](std::u16string_view piece) {
        SIZE extent = {};
        ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(piece.data()),
                                static_cast<int>(piece.size()), &extent);
        return static_cast<int>(extent.cx);
    });
    std::wstring broken;
    for (const std::u16string& line :
         breaker.Break({reinterpret_cast<const char16_t*>(text.data()), text.size()})) {
        broken.append(reinterpret_cast<const wchar_t*>(line.data()), line.size());
        broken += L'\n';
    }
    broken.pop_back(); // Break gives one line at least
    return broken;
}

// Measures the text in the dialog's font and lays out icon, text and the row of buttons.
void Layout(HWND hWnd, const Box& box) {
    // This is the font the dialog created from the template's DS_SETFONT header, in the fallback
    // face.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    const SIZE margin = DialogUnits(hWnd, kMargin, kMargin);
    const SIZE button = DialogUnits(hWnd, kButtonWidth, kButtonHeight);
    const SIZE gap = DialogUnits(hWnd, kButtonGap, kButtonGap);
    const SIZE maxText = DialogUnits(hWnd, kMaxTextWidth, 0);

    RECT text = {0, 0, 0, 0};
    std::wstring lines;
    int buttonWidth = button.cx;
    {
        const CFontDC dc(hWnd, font);
        lines = BrokenText(dc, box.text, maxText.cx);
        ::DrawTextW(dc, lines.c_str(), -1, &text, DT_CALCRECT | DT_NOPREFIX);
        for (int id : box.buttons->ids) {
            const std::wstring label = Label(id);
            SIZE extent = {};
            ::GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
            // A button widens past the standard width when its label plus one gap on each side
            // needs more; with a gap of 6 px, an 80 px label makes the button 92 px.
            buttonWidth = std::max<int>(buttonWidth, extent.cx + 2 * gap.cx);
        }
    }

    int textLeft = margin.cx;
    int contentHeight = text.bottom;
    // SM_CXICON is used for both sides of the icon. The text moves right by the icon's width plus
    // a margin, and the content is at least as tall as the icon.
    if (LPCWSTR iconId = IconFor(box.type)) {
        const int iconSize = ::GetSystemMetrics(SM_CXICON);
        HWND icon = AddControl(hWnd, L"Static", L"", SS_ICON, kIdIcon, font);
        ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, iconId)),
                       0);
        ::MoveWindow(icon, margin.cx, margin.cy, iconSize, iconSize, FALSE);
        textLeft += iconSize + margin.cx;
        contentHeight = std::max<int>(contentHeight, iconSize);
    }
    // The lines are ours: the control must not break them again.
    HWND label = AddControl(hWnd, L"Static", lines, SS_LEFTNOWORDWRAP | SS_NOPREFIX, kIdText, font);
    ::MoveWindow(label, textLeft, margin.cy + (contentHeight - text.bottom) / 2, text.right,
                 text.bottom, FALSE);

    const int count = static_cast<int>(box.buttons->ids.size());
    // For three 75 px buttons with a 6 px gap, the row is 3 * 75 + 2 * 6 = 237 px.
    const int rowWidth = count * buttonWidth + (count - 1) * gap.cx;
    // The client is as wide as the larger of the text line (with the icon and both margins) and
    // the button row with margins; the row is centred within it.
    const int clientWidth = std::max(textLeft + text.right + margin.cx, rowWidth + 2 * margin.cx);
    const int rowTop = margin.cy + contentHeight + margin.cy;
    const int clientHeight = rowTop + button.cy + margin.cy;
    HWND focus = nullptr;
    // MB_DEFBUTTON1 to 4 shift to 0 to 3, and the result is clamped to the last button, so
    // MB_DEFBUTTON3 on MB_YESNO picks No.
    const int defaultIndex = std::min(static_cast<int>((box.type & MB_DEFMASK) >> 8), count - 1);
    for (int i = 0; i < count; ++i) {
        const int id = box.buttons->ids[static_cast<size_t>(i)];
        const DWORD style = WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                            (i == 0 ? WS_GROUP : 0);
        HWND pushButton = AddControl(hWnd, L"Button", Label(id), style, id, font);
        ::MoveWindow(pushButton, (clientWidth - rowWidth) / 2 + i * (buttonWidth + gap.cx), rowTop,
                     buttonWidth, button.cy, FALSE);
        if (i == defaultIndex) {
            ::SendMessageW(hWnd, DM_SETDEFID, static_cast<WPARAM>(id), 0);
            focus = pushButton;
        }
    }

    // Centred on the work area of the owner's monitor, as the system's boxes are.
    RECT frame = {0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE)));
    HWND owner = ::GetWindow(hWnd, GW_OWNER);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : hWnd, MONITOR_DEFAULTTOPRIMARY),
                      &monitor);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const RECT& work = monitor.rcWork;
    ::SetWindowPos(hWnd, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // With no answer for Escape, the close box is grayed as well.
    if (box.buttons->onEscape == 0)
        ::EnableMenuItem(::GetSystemMenu(hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Last: the focus activates the box, and whoever watches activations sees it whole.
    ::SetFocus(focus);
}

INT_PTR CALLBACK BoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        Layout(hWnd, *reinterpret_cast<const Box*>(lParam));
        ::MessageBeep(reinterpret_cast<const Box*>(lParam)->type & MB_ICONMASK);
        return FALSE; // the focus is on the default button
    }
    if (message != WM_COMMAND)
        return FALSE;
    // A WM_COMMAND that arrives before WM_INITDIALOG has no Box yet and is passed over.
    const auto* box = reinterpret_cast<const Box*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    if (!box)
        return FALSE;
    int id = LOWORD(wParam);
    const auto& ids = box->buttons->ids;
    // Escape and the close box send IDCANCEL. Without a Cancel button it becomes onEscape: IDOK
    // for MB_OK, 0 (nothing) for MB_YESNO.
    if (id == IDCANCEL && std::find(ids.begin(), ids.end(), IDCANCEL) == ids.end())
        id = box->buttons->onEscape;
    // Ids that are not among the buttons, and 0, leave the dialog open.
    if (id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end())
        ::EndDialog(hWnd, id);
    return TRUE;
}

bool WeDraw(UINT type) {
    // The type must be one of the button sets and carry no bits besides the type, icon and
    // default-button fields.
    return SetFor(type) && (type & ~kTypesWeDraw) == 0;
}

// The message font as a dialog font header; `face` in place of its own when given.
CDialogTemplate::Font MessageFont(const NONCLIENTMETRICSW& metrics) {
    const LOGFONTW& message = metrics.lfMessageFont;
    const int dpi = static_cast<int>(CDpi::OfScreen());
    CDialogTemplate::Font font;
    font.face = message.lfFaceName;
    // A negative lfHeight is the character height in pixels: -12 at 96 DPI gives MulDiv(12, 72,
    // 96) = 9 points. A positive or zero height falls back to 9 points.
    font.pointSize =
        static_cast<WORD>(message.lfHeight < 0 ? ::MulDiv(-message.lfHeight, 72, dpi) : 9);
    font.weight = static_cast<WORD>(message.lfWeight);
    font.italic = message.lfItalic;
    font.charset = message.lfCharSet;
    font.fontStyles = DS_SETFONT;
    return font;
}

NONCLIENTMETRICSW SystemMetrics() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    // A zero cbSize marks the failure, which Show checks before using the font.
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        metrics.cbSize = 0;
    return metrics;
}

} // namespace

int CMessageBox::Show(HWND owner, const std::wstring& text, const std::wstring& caption,
                      UINT type) {
    const NONCLIENTMETRICSW metrics = SystemMetrics();
    if (metrics.cbSize != 0 && WeDraw(type) &&
        !CFontFallback::HasGlyphs(metrics.lfMessageFont, text)) {
        // The labels are added so that the face chosen must also have the glyphs of every button
        // label, not only those of the text.
        std::wstring shown = text;
        for (int id : SetFor(type)->ids)
            shown += L"\n" + Label(id);
        // When no face has the glyphs, control falls through to the system's box.
        if (const auto face = CFontFallback::JapaneseFaceFor(MessageFont(metrics), shown))
            return ShowInFace(owner, text, caption, type, *face);
    }
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

int CMessageBox::ShowInFace(HWND owner, const std::wstring& text, const std::wstring& caption,
                            UINT type, const std::wstring& face) {
    // Every type that Show passes here has already passed WeDraw; only a direct caller gets 0.
    if (!WeDraw(type))
        return 0;
    CDialogTemplate::Font font = MessageFont(SystemMetrics());
    font.face = face;
    // An empty template with no controls: Layout creates every control on WM_INITDIALOG.
    const CDialogTemplate dialog =
        CDialogTemplate::Empty(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, caption, font);
    Box box{text, type, SetFor(type)};
    // This runs a modal loop that disables `owner` until EndDialog.
    const INT_PTR answer = ::DialogBoxIndirectParamW(
        ::GetModuleHandleW(nullptr), dialog.Get(), owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    // EndDialog is only given button ids, which are positive, so a positive answer is always a
    // pressed button.
    if (answer > 0)
        return static_cast<int>(answer);
    // The box could not be made (-1, or 0 for an owner that is gone), or a WM_QUIT ended its
    // loop, which the loop has posted again. The question must not go unasked: the
    // system's box asks it, even with boxes for glyphs; after a WM_QUIT it ends at once.
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}
