#pragma once
// CDialogTemplate: a copy of a dialog template (DLGTEMPLATE or DLGTEMPLATEEX) that can tell
// which font it names and which texts it shows, and give a copy that names another face.
//
// Why a copy: the dialog manager computes the layout (dialog units) from the font the
// template names, and rescales that font itself when the window's DPI changes; both hold
// only for a font that comes from the template. So the way to draw a template's texts
// with another face is to change the face in a copy of the template and create the
// dialog from that copy (CreateDialogIndirectParamW). Nothing else in the copy changes.

#include <windows.h>

#include <string>
#include <vector>

class CDialogTemplate {
  public:
    // The font header of a template with DS_SETFONT.
    struct Font {
        std::wstring face;
        WORD pointSize = 0;
        WORD weight = 0; // 0 in a DLGTEMPLATE, which has no weight
        BYTE italic = 0;
        BYTE charset = 0;     // as written; the dialog manager may not use it
        DWORD fontStyles = 0; // DS_SETFONT and DS_FIXEDSYS as the template has them
    };

    CDialogTemplate() = default;
    // Copies the bytes of a template; an invalid one gives IsValid() false.
    CDialogTemplate(const void* data, size_t size);
    // The RT_DIALOG resource `id` of `module` in the resource language in use.
    static CDialogTemplate Load(HMODULE module, UINT id);
    // An empty pop-up template (no controls, not visible) with `font` as its font.
    static CDialogTemplate Empty(DWORD style, const std::wstring& caption, const Font& font);

    bool IsValid() const { return m_valid; }
    bool HasFont() const { return m_hasFont; }
    const Font& GetFont() const { return m_font; }
    // The title bar's text, which the window manager draws in its own font.
    const std::wstring& Caption() const { return m_caption; }
    // Every control text that is a string, one after the other with line breaks between
    // them (icon and bitmap ids are not texts): what the dialog font draws.
    const std::wstring& Texts() const { return m_texts; }
    // Where the template puts control `id`'s top-left corner, in dialog units; false when
    // it has no control with that id.
    bool ControlOrigin(int id, POINT& origin) const;
    // The same template with `face` in place of the font's face name; an invalid
    // template when this one has no font.
    CDialogTemplate WithFace(const std::wstring& face) const;

    // For CreateDialogIndirectParamW: DWORD-aligned, as the function requires.
    const DLGTEMPLATE* Get() const;
    size_t Size() const { return m_valid ? m_size : 0; }

  private:
    bool Parse();

    std::vector<DWORD> m_words; // the bytes, in DWORD storage for the alignment
    size_t m_size = 0;
    bool m_valid = false;
    bool m_hasFont = false;
    Font m_font;
    size_t m_faceOffset = 0;  // where the face name starts
    size_t m_itemsOffset = 0; // where the first control starts (DWORD-aligned)
    std::wstring m_caption;
    std::wstring m_texts;
    struct ControlPlace {
        int id;
        POINT origin;
    };
    std::vector<ControlPlace> m_places;
};
