// Shift-JIS to UTF-8, as the key names reach a terminal: the same text from iconv
// natively and from code page 932 under Wine.

#include <gtest/gtest.h>

#include <string>

#include "text/ShiftJis.h"

namespace {

struct Case {
    std::string sjis;
    const char* utf8;
};

TEST(ShiftJis, ConvertsTheKeyTableTextsToUtf8) {
    const Case cases[] = {
        {"", ""},
        {"Esc", "Esc"},
        {"\x83\x58\x83\x79\x81\x5B\x83\x58", "スペース"}, // trail bytes in the ASCII range
        {"\x8D\xB6Shift", "左Shift"},
        {"\x81\xA9\x81\xAA\x81\xA8\x81\xAB", "←↑→↓"},
        {"\x83\x7B\x83\x5E\x83\x93", "ボタン"},
        {"\xB6\xC5", "ｶﾅ"}, // half-width katakana: single bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
}

#ifndef _WIN32
// iconv gives "?" for each byte it cannot take, and goes on after it.
TEST(ShiftJis, MarksBytesThatDoNotConvert) {
    const Case cases[] = {
        {"\x82", "?"}, // a lead byte cut off at the end
        {"A\x82", "A?"},
        {"\x82\x81\xA0\x82\x81", "ａ?ａ"}, // a byte no character starts with
    };
    for (const Case& c : cases)
        EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
}
#endif

} // namespace
