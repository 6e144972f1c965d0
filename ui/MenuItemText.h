#pragma once
// CMenuItemText: a menu item whose text the menu's own font may not have, as a Japanese
// word in a Latin menu font (a fresh Wine prefix).
//
// Where the menu font has every glyph of the text, the item is an ordinary string item
// and the system draws it. Otherwise it is owner-drawn, in the menu font's size with the
// first Japanese face that has the glyphs (CFontFallback): its owner window passes
// WM_MEASUREITEM and WM_DRAWITEM on to Measure and Draw. The item keeps its text either
// way (GetMenuString reads it). When no face has the glyphs, the system draws it.

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

class CMenuItemText {
  public:
    // Appends command `id` with `text` to `menu`, checked or not, for a window at `dpi`.
    void Append(HMENU menu, UINT id, bool checked, const std::wstring& text, UINT dpi);
    // The window moved to a display of another scale: the font of that scale.
    void UseDpi(UINT dpi);

    // For WM_MEASUREITEM and WM_DRAWITEM of the owner: false when they concern another
    // item, or when the system draws this one.
    bool Measure(MEASUREITEMSTRUCT& item) const;
    bool Draw(const DRAWITEMSTRUCT& item) const;

  private:
    struct FontDeleter {
        void operator()(HFONT font) const { ::DeleteObject(font); }
    };
    using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

    // Owner-drawn with m_font when the menu font of `dpi` lacks a glyph of m_text.
    void ChooseFont(UINT dpi);
    bool IsOurs(UINT type, UINT id) const;

    HMENU m_menu = nullptr;
    UINT m_id = 0;
    std::wstring m_text;
    Font m_font;
    UINT m_dpi = 96;
};
