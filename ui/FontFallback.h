#pragma once
// CFontFallback: a face that has the glyphs of our Japanese texts, for the dialogs and
// message boxes whose own font lacks them.
//
// The templates name "MS UI Gothic" and "MS Shell Dlg". On a Japanese Windows, and in a
// Wine prefix that maps these names to a Japanese face, they draw our texts. In a fresh
// Wine prefix they become a Latin face (Liberation Sans) and every Japanese character
// shows as a box, although a Japanese face (IPAGothic, Noto Sans CJK JP...) is installed.
//
// The rules:
//   - What is judged is the font the dialog manager makes of a template's font header,
//     made the way it makes it (DialogFont) and realised by the same font mapper, so face
//     substitutes and the "MS Shell Dlg" mapping act as they will for the real dialog.
//     Nothing is created for it but the font: a hidden dialog to ask would cost a
//     top-level window, tens of milliseconds at start under Wine.
//   - A font "has" a text when GetGlyphIndicesW finds a glyph for each of its characters
//     (line breaks and other control characters aside).
//   - When the template's font has the texts, nothing changes.
//   - Otherwise the first installed Japanese face whose dialog font has them all, in this
//     order: the system's own Japanese UI faces (MS UI Gothic, Meiryo UI, Yu Gothic UI:
//     what a Japanese Windows shows), then the usual free Japanese faces, then any other
//     face that declares the Japanese character set; proportional faces before
//     monospaced ones.
//   - When no face has them, nothing changes.
//
// Font linking: a Windows whose UI face is Latin draws Japanese through faces linked to
// it, which GetGlyphIndicesW does not see. Such a system gets the Japanese UI face
// directly, the one the linking would have borrowed the Japanese from, so the dialogs
// look as on a Japanese Windows, for which their layout was made.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/DialogTemplate.h"

class CFontFallback {
  public:
    // True when `font` has a glyph for every character of `text`.
    static bool HasGlyphs(HFONT font, std::wstring_view text);
    static bool HasGlyphs(const LOGFONTW& font, std::wstring_view text);

    // The point size that stands for the message font in a font header.
    static constexpr WORD kMessageFontPointSize = 0x7FFF;
    // The font that the dialog manager makes of this font header.
    static LOGFONTW DialogFont(const CDialogTemplate::Font& font);

    // The face to give `dialog` in place of its own, or nothing when its own font has
    // its texts, or when no installed face has them.
    static std::optional<std::wstring> FaceFor(const CDialogTemplate& dialog);
    // The first Japanese face whose dialog font, `font` with that face, has `text`.
    static std::optional<std::wstring> JapaneseFaceFor(const CDialogTemplate::Font& font,
                                                       std::wstring_view text);

    // The installed Japanese faces in the order above.
    static const std::vector<std::wstring>& JapaneseFaces();
};
