#include "text/ShiftJis.h"

#include <iconv.h>

std::string SjisToUtf8(std::string_view sjis) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(sjis.size(), '?');
    std::string out;
    char buffer[256];
    // iconv's input is not const on every C library, though it only reads it.
    char* in = const_cast<char*>(sjis.data());
    std::size_t inLeft = sjis.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (done == static_cast<std::size_t>(-1) && outLeft == sizeof buffer) {
            // Neither progress nor a full buffer: an invalid or cut-off byte.
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}
