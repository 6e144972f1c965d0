#pragma once
// Shift-JIS (code page 932) <-> UTF-8 for the command line: the record's key names
// are Shift-JIS, the terminal speaks UTF-8 (Linux) or UTF-16 (Windows console).

#include <string>

namespace qvcli {

// Names typed by a person: "z" finds Z, "左shift" finds 左Shift; other bytes as they are.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b);

// Bytes that do not convert come out as "?"; never throws on bad input.
std::string ShiftJisToUtf8(const std::string& sjis);

#ifdef _WIN32
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);
#endif

}  // namespace qvcli
