/*
 * Subclasses a static text through SetWindowSubclass, with `this` as the reference data. Attach
 * must come first, and WM_NCDESTROY detaches. Paint first clips away group-box frames, then lets
 * the static draw into that clipped DC, then draws the mark on top in the colours the dialog
 * gives. WM_SETTEXT is held back from painting at once, so every drawing goes through Paint's
 * clipping.
 */
#include "input/KeyRowLabel.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "ui/Dpi.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

bool IsGroupBox(HWND hWnd) {
    // Sixteen characters are enough to compare against "Button". A longer class name is cut short
    // and never matches.
    wchar_t name[16] = {};
    ::GetClassNameW(hWnd, name, 16);
    return ::lstrcmpiW(name, L"Button") == 0 &&
           (::GetWindowLongPtrW(hWnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

std::wstring TextOf(HWND hWnd) {
    const int length = ::GetWindowTextLengthW(hWnd);
    // GetWindowTextW needs room for the terminator, so the buffer gets length + 1 characters and
    // the resize then drops the terminator.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The colours the static draws with: what its dialog answers to WM_CTLCOLORSTATIC.
void StaticColours(HWND label, HDC dc, COLORREF* ink, COLORREF* paper) {
    // The dialog receives the paint DC itself, so any text colour it sets lands on `dc` and is
    // read back as ink. A null brush or one that is not solid falls back to COLOR_3DFACE for the
    // paper.
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(::GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(label)));
    *ink = ::GetTextColor(dc);
    LOGBRUSH logBrush = {};
    if (brush != nullptr && ::GetObjectW(brush, sizeof logBrush, &logBrush) == sizeof logBrush &&
        logBrush.lbStyle == BS_SOLID)
        *paper = logBrush.lbColor;
    else
        *paper = ::GetSysColor(COLOR_3DFACE);
}

} // namespace

CKeyRowLabel::~CKeyRowLabel() {
    Detach();
}

bool CKeyRowLabel::Attach(HWND label) {
    // Detaching first means a second Attach drops the earlier subclass. If the subclass fails,
    // m_hWnd stays null.
    Detach();
    if (label == nullptr || !::SetWindowSubclass(label, &CKeyRowLabel::SubclassProc, kSubclassId,
                                                 reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hWnd = label;
    m_marked = false;
    m_lit = false;
    return true;
}

void CKeyRowLabel::Detach() {
    if (m_hWnd != nullptr)
        ::RemoveWindowSubclass(m_hWnd, &CKeyRowLabel::SubclassProc, kSubclassId);
    m_hWnd = nullptr;
}

void CKeyRowLabel::SetMarked(bool marked) {
    // An unchanged state skips the repaint.
    if (marked == m_marked)
        return;
    m_marked = marked;
    Repaint();
}

void CKeyRowLabel::SetLit(bool lit) {
    if (lit == m_lit)
        return;
    m_lit = lit;
    Repaint();
}

void CKeyRowLabel::Repaint() {
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

RECT CKeyRowLabel::MarkRect() const {
    RECT mark = {};
    // The empty rectangle makes DrawMark return without drawing, because its side is below 5.
    if (!m_marked || m_hWnd == nullptr)
        return mark;
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    HDC dc = ::GetDC(m_hWnd);
    // The label's own font is selected so that the metrics and the text width match what the
    // static draws.
    const HGDIOBJ oldFont =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    const std::wstring text = TextOf(m_hWnd);
    RECT textRect = {0, 0, 0, 0};
    if (!text.empty())
        ::DrawTextW(dc, text.c_str(), -1, &textRect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);

    // The side is capped at the client height. Example: tmHeight 16, text 40 wide, tmAveCharWidth
    // 7 give a mark at x 47 to 63 and y 0 to 16.
    const int side = std::min<int>(metrics.tmHeight, client.bottom);
    mark.left = text.empty() ? 0 : textRect.right + metrics.tmAveCharWidth;
    mark.top = 0;
    mark.right = mark.left + side;
    mark.bottom = side;
    return mark;
}

void CKeyRowLabel::DrawMark(HDC dc, const RECT& box, COLORREF ink, COLORREF paper) {
    const int side = std::min(box.right - box.left, box.bottom - box.top);
    // Below 5 pixels the triangle and its cut-out would not fit.
    if (side < 5)
        return;
    const int left = box.left, top = box.top;
    const int bottom = top + side - 1;
    const int middle = left + side / 2;
    // The apex sits at the top middle and the base on the last row. With side 16, middle is left +
    // 8 and bottom is top + 15.
    const POINT triangle[] = {{middle, top}, {left + side - 1, bottom}, {left, bottom}};
    const HBRUSH inkBrush = ::CreateSolidBrush(ink);
    const HPEN inkPen = ::CreatePen(PS_SOLID, 1, ink);
    const HGDIOBJ oldBrush = ::SelectObject(dc, inkBrush);
    const HGDIOBJ oldPen = ::SelectObject(dc, inkPen);
    ::Polygon(dc, triangle, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(inkPen);
    ::DeleteObject(inkBrush);

    // The exclamation mark: a bar and a dot, as wide as an eighth of the side, at least a
    // pixel, in the lower part of the triangle where it is wide enough.
    const int stroke = std::max(1, (side + 4) / 8);
    // With side 16 the stroke is 2, the bar runs from top + 6 to top + 11, and the dot runs from
    // top + 12 to top + 14.
    const int x = middle - stroke / 2;
    const RECT bar = {x, top + side * 3 / 8, x + stroke, top + side * 11 / 16};
    const RECT dot = {x, bottom - stroke - std::max(1, side / 10), x + stroke,
                      bottom - std::max(1, side / 10)};
    const HBRUSH paperBrush = ::CreateSolidBrush(paper);
    ::FillRect(dc, &bar, paperBrush);
    ::FillRect(dc, &dot, paperBrush);
    ::DeleteObject(paperBrush);
}

void CKeyRowLabel::ExcludeFrames(HDC dc) const {
    RECT label = {};
    ::GetWindowRect(m_hWnd, &label);
    // The frame line width is at least 2 pixels, scaled to the label's DPI.
    const int edge = std::max(2, CDpi::SystemMetric(SM_CXEDGE, CDpi::OfWindow(m_hWnd)));
    for (HWND sibling = ::GetWindow(::GetParent(m_hWnd), GW_CHILD); sibling != nullptr;
         sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        RECT group = {}, common = {};
        // Only group boxes whose window rectangle overlaps the label are considered.
        if (!IsGroupBox(sibling) || !::GetWindowRect(sibling, &group) ||
            !::IntersectRect(&common, &group, &label))
            continue;
        // The frame's top line runs through the middle of the caption.
        HDC groupDc = ::GetDC(sibling);
        const HGDIOBJ oldFont = ::SelectObject(
            groupDc, reinterpret_cast<HFONT>(::SendMessageW(sibling, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics = {};
        ::GetTextMetricsW(groupDc, &metrics);
        ::SelectObject(groupDc, oldFont);
        ::ReleaseDC(sibling, groupDc);
        // The top frame line is drawn through the middle of the caption, half the font height
        // below the group's top.
        const int topLine = group.top + metrics.tmHeight / 2 - 1;
        const POINT centre = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        // IntersectClipRect narrows the clip further, so the clips of several enclosing groups add
        // up.
        if (::PtInRect(&group, centre)) {
            // A label of the group paints within the frame, not on it nor beyond it.
            RECT inside = {group.left + edge, topLine + edge, group.right - edge,
                           group.bottom - edge};
            ::OffsetRect(&inside, -label.left, -label.top);
            ::IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
            continue;
        }
        // The four frame strips are shifted from screen coordinates so that they are relative to
        // the label's window origin before being excluded.
        const RECT lines[] = {
            {group.left, group.top, group.left + edge, group.bottom},
            {group.right - edge, group.top, group.right, group.bottom},
            {group.left, topLine, group.right, topLine + edge},
            {group.left, group.bottom - edge, group.right, group.bottom},
        };
        for (RECT line : lines) {
            ::OffsetRect(&line, -label.left, -label.top);
            ::ExcludeClipRect(dc, line.left, line.top, line.right, line.bottom);
        }
    }
}

void CKeyRowLabel::Paint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    // The clip has to be set before the static draws, or its text and background would cross the
    // frame lines.
    ExcludeFrames(dc);
    ::DefSubclassProc(m_hWnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    if (m_marked) {
        COLORREF ink = 0, paper = 0;
        StaticColours(m_hWnd, dc, &ink, &paper);
        // The mark is drawn after the static's text so that it lies on top, inside the same clip.
        DrawMark(dc, MarkRect(), ink, paper);
    }
    ::EndPaint(m_hWnd, &paint);
}

LRESULT CALLBACK CKeyRowLabel::SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    auto* label = reinterpret_cast<CKeyRowLabel*>(self);
    switch (message) {
    case WM_PAINT:
        // A WM_PAINT that already carries a DC is left to the static unchanged; only the plain one
        // goes through Paint.
        if (wParam == 0) {
            label->Paint();
            return 0;
        }
        break;
    case WM_SETTEXT: {
        // The window moves all sixteen labels in at each change; only a changed one paints.
        if (lParam != 0 && TextOf(hWnd) == reinterpret_cast<const wchar_t*>(lParam))
            return TRUE;
        // The static would paint the new text at once, outside WM_PAINT and its clipping.
        ::DefSubclassProc(hWnd, WM_SETREDRAW, FALSE, 0);
        const LRESULT result = ::DefSubclassProc(hWnd, message, wParam, lParam);
        ::DefSubclassProc(hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return result;
    }
    case WM_NCDESTROY:
        // Detaching here removes the subclass before the handle goes away, and the destructor's
        // later Detach finds m_hWnd null.
        label->Detach();
        break;
    default:
        break;
    }
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}
