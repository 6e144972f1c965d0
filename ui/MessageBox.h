#pragma once
// CMessageBox: MessageBoxW, or a box of our own when the system's message font lacks the
// glyphs of the text.
//
// The system draws a message box with its message font, which we cannot choose. Where
// that font has the text (a Japanese Windows, a prefix with Japanese faces mapped in),
// the system's box is shown, unchanged. Where it lacks them (a fresh Wine prefix), the
// same box is drawn by us in a Japanese face that has them (CFontFallback): a dialog with
// the text, the icon the type asks for and the type's buttons with the standard ids, in
// Japanese, as a Japanese Windows labels them. It is an ordinary "#32770" dialog owned by
// `owner` and modal to it; Enter presses the default button; Escape and the close box
// answer as in the system's box (IDCANCEL, or IDOK for a box with only OK; nothing when
// the box has neither). Its text breaks into lines by the rules of CLineBreaker (no line
// starts with 。 or ッ, none ends with 「), which a box of fixed width in a fallback face
// cannot leave to chance. When no installed face has the glyphs either, the system's box
// is shown.

#include <windows.h>

#include <string>

class CMessageBox {
  public:
    static int Show(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);
    // Our own box in `face`, whatever the message font; the system's box when ours cannot
    // be made. 0 when `type` asks for something it does not draw (help button,
    // right-to-left, system or task modality...), which Show leaves to the system.
    static int ShowInFace(HWND owner, const std::wstring& text, const std::wstring& caption,
                          UINT type, const std::wstring& face);
};
