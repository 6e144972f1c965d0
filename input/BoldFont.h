#pragma once
// A bold copy of a window's font, deleted with the object. Made again from the window
// whenever its font changes (a new display scale brings a new dialog font).

#include <windows.h>

class CBoldFont {
  public:
    CBoldFont() = default;
    ~CBoldFont();
    CBoldFont(const CBoldFont&) = delete;
    CBoldFont& operator=(const CBoldFont&) = delete;

    // The font of `window`, in bold; the previous copy goes.
    void MakeFrom(HWND window);
    HFONT Get() const { return m_font; }

  private:
    HFONT m_font = nullptr;
};
