/*
 * Converts Shift-JIS to UTF-8 in two steps, through UTF-16.
 */
#include "text/ShiftJis.h"

#include "text/Utf16.h"

std::string SjisToUtf8(std::string_view sjis) {
    return Utf16ToUtf8(SjisToUtf16(sjis));
}
