#pragma once
// The tips of one of the input windows: one tooltip control owned by the window, in the
// window's own font (one that has the glyphs of its Japanese texts) and wrapped at a width
// that follows the window's scale. A tip belongs to a control (the pad window's lists) or
// to a rectangle of the window's own (the key window's labels, which let the mouse
// through to the dialog), named by an id.

#include <windows.h>

#include <string>

class CToolTips {
  public:
    CToolTips() = default;
    CToolTips(const CToolTips&) = delete;
    CToolTips& operator=(const CToolTips&) = delete;

    // Makes the tooltip control for `owner`; false when it cannot be had, and then every
    // other call does nothing.
    bool Create(HWND owner);
    // The owner's font, and a width for long tips at `dpi`; again when the scale changes.
    void Fit(UINT dpi);
    // A tip for the control `control`.
    void AddForControl(HWND control, const std::wstring& text);
    // A tip for the rectangle `id`, placed by Place.
    void AddForRect(UINT_PTR id, const std::wstring& text);
    void Place(UINT_PTR id, const RECT& rect);
    void SetText(UINT_PTR id, const std::wstring& text);
    // None while a dropped list would be covered by one.
    void Activate(bool active);

  private:
    void Add(UINT flags, UINT_PTR id, const std::wstring& text);

    HWND m_owner = nullptr;
    HWND m_tips = nullptr;
};
