/*
 * Converts text between encodings for the console and compares strings ignoring ASCII case. On
 * Windows it goes through MultiByteToWideChar and WideCharToMultiByte; elsewhere Shift JIS goes
 * through iconv. Empty input gives an empty string. When the library cannot convert at all, the
 * result is one '?' per input unit instead of a failure.
 */
#include "cli/TextCodec.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace qvcli {

// Only A to Z are folded, so the bytes of UTF-8 or Shift JIS text compare exactly; strings of
// different lengths never match.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

#ifdef _WIN32

namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first call passes no buffer and only learns the UTF-16 length; the second call fills a
    // string of exactly that size.
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring(text.size(), L'?');
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& utf8) { return ToWide(CP_UTF8, utf8); }

std::string WideToUtf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string(wide.size(), '?');
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string ShiftJisToUtf8(const std::string& sjis) { return WideToUtf8(ToWide(932, sjis)); }

#else

std::string ShiftJisToUtf8(const std::string& sjis) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(sjis.size(), '?');
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(sjis.data());
    std::size_t inLeft = sjis.size();
    // Conversion runs in chunks of the 256-byte buffer. Each pass appends what it wrote, so output
    // longer than the buffer comes out over several passes.
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (done == static_cast<std::size_t>(-1) && outLeft == sizeof buffer) {
            // Neither progress nor a full buffer: an invalid or cut-off byte.
            out += '?';
            // Skipping the byte keeps the loop moving; without it, the same byte would stop iconv
            // on every pass.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

#endif

}  // namespace qvcli
