#pragma once
// The one place where text changes encoding. In memory every text of the program is
// Shift-JIS (code page 932) bytes, as in the settings files and the game; Windows is
// always called through its UTF-16 (W) functions, so Japanese shows right whatever the
// system's ANSI code page is. Everything in ui/ that hands text to Windows or reads it
// back goes through these two functions.

#include <string>
#include <string_view>

// Shift-JIS bytes -> UTF-16. Bytes that are not valid Shift-JIS become the system's
// replacement character; nothing is dropped silently.
std::wstring SjisToUtf16(std::string_view sjis);

// UTF-16 -> Shift-JIS bytes. Characters without a Shift-JIS form become '?'.
std::string Utf16ToSjis(std::wstring_view utf16);
