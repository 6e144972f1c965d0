#pragma once
// The console's names for the codec in text/: a Windows console reads and writes
// UTF-16, the command line's code speaks UTF-8.

#ifdef _WIN32
#include <string>

#include "text/Utf16.h"

namespace qvcli {

inline std::wstring Utf8ToWide(const std::string& utf8) {
    return Utf8ToUtf16(utf8);
}
inline std::string WideToUtf8(const std::wstring& wide) {
    return Utf16ToUtf8(wide);
}

} // namespace qvcli
#endif
