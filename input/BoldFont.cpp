/*
 * Holds one GDI bold font: MakeFrom swaps in a new one only once it has been created, and the
 * destructor deletes whatever is held.
 */
#include "input/BoldFont.h"

CBoldFont::~CBoldFont() {
    if (m_font != nullptr)
        ::DeleteObject(m_font);
}

void CBoldFont::MakeFrom(HWND window) {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW face = {};
    if (font == nullptr || ::GetObjectW(font, sizeof face, &face) == 0)
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    face.lfWeight = FW_BOLD;
    HFONT bold = ::CreateFontIndirectW(&face);
    // If creation fails, the old bold font stays in use.
    if (bold == nullptr)
        return;
    if (m_font != nullptr)
        ::DeleteObject(m_font);
    m_font = bold;
}
