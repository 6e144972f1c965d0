#pragma once
// Shift-JIS (code page 932) to UTF-8, for whoever shows the program's texts outside a
// window: the key names are Shift-JIS, a terminal speaks UTF-8. The POSIX side converts
// with iconv, the Win32 side through UTF-16 with the system's code page 932.

#include <string>
#include <string_view>

// Never fails: bytes that do not convert come out as the platform's replacement ("?"
// with iconv, what code page 932 makes of them on Windows).
std::string SjisToUtf8(std::string_view sjis);
