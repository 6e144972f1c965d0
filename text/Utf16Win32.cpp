/*
 * Converts between UTF-16 and either Shift-JIS or UTF-8 with MultiByteToWideChar and
 * WideCharToMultiByte. The four public functions only choose the code page and pass the work to
 * two shared helpers. Each helper first asks for the needed length with a null buffer, then fills
 * a buffer of exactly that length.
 */
#include "text/Utf16.h"

#include <windows.h>

namespace {

constexpr UINT kShiftJis = 932;

std::wstring ToUtf16(UINT codePage, std::string_view text) {
    // Empty input returns here because a length of 0 from the measuring call is read as failure
    // below.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring(text.size(), L'?');
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string FromUtf16(UINT codePage, std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string(wide.size(), '?');
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

} // namespace

std::wstring SjisToUtf16(std::string_view sjis) {
    return ToUtf16(kShiftJis, sjis);
}

std::string Utf16ToSjis(std::wstring_view utf16) {
    return FromUtf16(kShiftJis, utf16);
}

std::wstring Utf8ToUtf16(std::string_view utf8) {
    return ToUtf16(CP_UTF8, utf8);
}

std::string Utf16ToUtf8(std::wstring_view utf16) {
    return FromUtf16(CP_UTF8, utf16);
}
