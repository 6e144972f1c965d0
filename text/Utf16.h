#pragma once
// Windows only: text to and from the UTF-16 of Windows' W functions. In memory every
// text of the program is Shift-JIS (code page 932) bytes, as in the settings files and
// the game; the console speaks UTF-8. Windows is always called through its UTF-16
// functions, so Japanese shows right whatever the system's ANSI code page is.
//
// Nothing is dropped silently: what the other side has no form for becomes its
// replacement character ('?' in Shift-JIS), and should Windows refuse a conversion
// as a whole, each unit becomes '?'.

#include <string>
#include <string_view>

std::wstring SjisToUtf16(std::string_view sjis);
std::string Utf16ToSjis(std::wstring_view utf16);

std::wstring Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::wstring_view utf16);
