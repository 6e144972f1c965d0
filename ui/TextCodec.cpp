/*
 * Converts between Shift-JIS (code page 932) and UTF-16 in two Windows calls: the first measures
 * the output, the second fills a buffer of exactly that size.
 */
#include <windows.h>

#include "ui/TextCodec.h"

namespace {
constexpr UINT kShiftJis = 932;
}

std::wstring SjisToUtf16(std::string_view sjis) {
    // Empty input returns early, and input that Windows rejects also gives an empty result, so
    // callers cannot tell the two apart.
    if (sjis.empty())
        return {};
    const int length = static_cast<int>(sjis.size());
    const int needed = MultiByteToWideChar(kShiftJis, 0, sjis.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(kShiftJis, 0, sjis.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf16ToSjis(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    // Passing an explicit length means no terminator is counted or converted.
    const int length = static_cast<int>(utf16.size());
    const int needed =
        WideCharToMultiByte(kShiftJis, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string sjis(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(kShiftJis, 0, utf16.data(), length, sjis.data(), needed, nullptr, nullptr);
    return sjis;
}
