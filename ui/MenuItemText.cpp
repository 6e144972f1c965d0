/*
 * Makes one menu item either an ordinary string item or an owner-drawn one in a fallback face.
 * Append stores the menu, id and text, inserts the item, and passes on to UseDpi. UseDpi asks
 * ChooseFont for a font at that DPI and sets the item's type to match. Measure and Draw serve the
 * owner's WM_MEASUREITEM and WM_DRAWITEM, but only while a fallback font is held and only for this
 * item's id. A change of DPI through UseDpi rebuilds the font and re-marks the item, so it is
 * measured again.
 */
#include "ui/MenuItemText.h"

#include <algorithm>

#include "ui/Dpi.h"
#include "ui/FontDC.h"
#include "ui/FontFallback.h"

namespace {

// The menu font the system draws menus with, at `dpi`.
LOGFONTW MenuFont(UINT dpi) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // lfMenuFont is sized for the screen's DPI, so MulDiv rescales its height to `dpi`: a height
    // of -12 at a screen DPI of 96 becomes -18 at 144, and it keeps its sign.
    LOGFONTW font = metrics.lfMenuFont;
    font.lfHeight =
        ::MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(CDpi::OfScreen()));
    return font;
}

// A tick in `box`, in `colour`: drawn with lines, as a prefix without the Marlett face
// (where the system's own check mark comes from) draws it too.
void DrawCheckMark(HDC dc, const RECT& box, COLORREF colour, UINT dpi) {
    // The tick uses two thirds of the box's smaller side, centred. For a 15 x 15 box, size is 10
    // and the offset is 2. The points are then (left, top+5), (left+3, top+8) and (left+10,
    // top+1): down from the middle left, then up to the top right.
    const int size = std::min(box.right - box.left, box.bottom - box.top) * 2 / 3;
    const int left = box.left + (box.right - box.left - size) / 2;
    const int top = box.top + (box.bottom - box.top - size) / 2;
    const POINT tick[] = {{left, top + size / 2},
                          {left + size / 3, top + size * 5 / 6},
                          {left + size, top + size / 6}};
    // The stroke is 2 px scaled to the DPI, and never thinner than 1 px.
    const HPEN pen = ::CreatePen(PS_SOLID, std::max(1, CDpi::Scale(2, dpi)), colour);
    // The old pen is selected back before the pen is deleted, because a GDI object should not be
    // deleted while it is selected into a DC.
    const HGDIOBJ old = ::SelectObject(dc, pen);
    ::Polyline(dc, tick, 3);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

} // namespace

void CMenuItemText::Append(HMENU menu, UINT id, bool checked, const std::wstring& text, UINT dpi) {
    // These are kept so that UseDpi can find the item again by id (m_menu, m_id), and so that
    // ChooseFont, Measure and Draw can use the text.
    m_menu = menu;
    m_id = id;
    m_text = text;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    info.wID = id;
    info.fState = checked ? MFS_CHECKED : MFS_UNCHECKED;
    info.dwTypeData = m_text.data();
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
    // Called only after the item exists, because UseDpi changes that item's type.
    UseDpi(dpi);
}

void CMenuItemText::UseDpi(UINT dpi) {
    m_dpi = dpi;
    ChooseFont(dpi);
    // UseDpi can be called before Append; the font is then only chosen, and Append applies the
    // type later.
    if (m_menu == nullptr)
        return;
    // The type again, even unchanged: the menu then measures the item anew.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = m_font ? MFT_OWNERDRAW : MFT_STRING;
    ::SetMenuItemInfoW(m_menu, m_id, FALSE, &info);
}

void CMenuItemText::ChooseFont(UINT dpi) {
    // Reset first: when the menu font has the glyphs, or no face has them, no font is left, and
    // the item becomes a plain string item.
    m_font.reset();
    const LOGFONTW menuFont = MenuFont(dpi);
    if (CFontFallback::HasGlyphs(menuFont, m_text))
        return;
    for (const std::wstring& face : CFontFallback::JapaneseFaces()) {
        LOGFONTW candidate = menuFont;
        // copy does not write a terminator, so the name is cut to LF_FACESIZE - 1 characters and
        // ended by hand.
        face.copy(candidate.lfFaceName, LF_FACESIZE - 1);
        candidate.lfFaceName[std::min<size_t>(face.size(), LF_FACESIZE - 1)] = L'\0';
        // The face name then decides the font, not the menu font's charset, which may be a Latin
        // one.
        candidate.lfCharSet = DEFAULT_CHARSET;
        // The first face in JapaneseFaces order that has every glyph of m_text wins.
        if (CFontFallback::HasGlyphs(candidate, m_text)) {
            m_font.reset(::CreateFontIndirectW(&candidate));
            return;
        }
    }
}

bool CMenuItemText::IsOurs(UINT type, UINT id) const {
    // With no fallback font the item is a string item, so its messages are left to the system.
    return m_font && type == ODT_MENU && id == m_id;
}

bool CMenuItemText::Measure(MEASUREITEMSTRUCT& item) const {
    if (!IsOurs(item.CtlType, item.itemID))
        return false;
    const CFontDC dc(nullptr, m_font.get());
    SIZE extent = {};
    ::GetTextExtentPoint32W(dc, m_text.c_str(), static_cast<int>(m_text.size()), &extent);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    // The text, with the room a string item has after it; the menu adds the check column.
    item.itemWidth = static_cast<UINT>(extent.cx + metrics.tmAveCharWidth);
    // The height is the line height plus leading plus 4 px scaled to the DPI, and at least the
    // height of the system's check mark.
    item.itemHeight = static_cast<UINT>(
        std::max<int>(metrics.tmHeight + metrics.tmExternalLeading + CDpi::Scale(4, m_dpi),
                      CDpi::SystemMetric(SM_CYMENUCHECK, m_dpi)));
    return true;
}

bool CMenuItemText::Draw(const DRAWITEMSTRUCT& item) const {
    if (!IsOurs(item.CtlType, item.itemID))
        return false;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool grayed = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // Flat menus highlight a selected item with COLOR_MENUHILIGHT; other menus use
    // COLOR_HIGHLIGHT.
    BOOL flat = FALSE;
    ::SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    const int highlight = flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? highlight : COLOR_MENU));
    const int oldMode = ::SetBkMode(item.hDC, TRANSPARENT);
    // Grayed wins over selected, and selected wins over normal.
    const COLORREF colour = ::GetSysColor(grayed     ? COLOR_GRAYTEXT
                                          : selected ? COLOR_HIGHLIGHTTEXT
                                                     : COLOR_MENUTEXT);
    const COLORREF oldColour = ::SetTextColor(item.hDC, colour);

    // The check column, as wide as the system's check mark, left of the text.
    const int checkWidth = CDpi::SystemMetric(SM_CXMENUCHECK, m_dpi);
    RECT check = item.rcItem;
    // The check column is the width of a check mark plus 2 px scaled. The text starts at its right
    // edge, whether or not the item is checked.
    check.right = check.left + checkWidth + CDpi::Scale(2, m_dpi);
    if (item.itemState & ODS_CHECKED)
        DrawCheckMark(item.hDC, check, colour, m_dpi);
    RECT text = item.rcItem;
    text.left = check.right;
    // The font, text colour and background mode are each restored after drawing, so the DC goes
    // back to the menu as it came.
    const HGDIOBJ old = ::SelectObject(item.hDC, m_font.get());
    ::DrawTextW(item.hDC, m_text.c_str(), static_cast<int>(m_text.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(item.hDC, old);
    ::SetTextColor(item.hDC, oldColour);
    ::SetBkMode(item.hDC, oldMode);
    return true;
}
