// The case rule that names on disk and names typed by a person share: only A to Z fold.

#include <gtest/gtest.h>

#include "text/AsciiCase.h"

namespace {

struct Case {
    const char* a;
    const char* b;
    bool same;
};

TEST(AsciiCase, OnlyTheLettersAToZFold) {
    const Case cases[] = {
        {"", "", true},
        {"config.dat", "CONFIG.DAT", true},
        {"cONFIG.DAT", "Config.dat", true},
        {"左shift", "左Shift", true},
        {"config.dat", "config.da", false},
        {"config.dat", "config.dat ", false},
        // Bytes 0x20 apart that are not letters: a fold by bit 5 would take them for equal.
        {"@", "`", false},
        {"[", "{", false},
        {"^", "~", false},
        // Letters beyond ASCII keep their case: "À" and "à" in UTF-8.
        {"\xC3\x80", "\xC3\xA0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " ~ " << c.b;
        EXPECT_EQ(SameIgnoringAsciiCase(c.b, c.a), c.same) << c.b << " ~ " << c.a;
    }
}

TEST(AsciiCase, StartsWithAPrefixInAnyCase) {
    const Case cases[] = {
        {"D3DFMT_A8R8G8B8", "d3dfmt_", true},
        {"button 3", "Button", true},
        {"anything", "", true},
        {"D3D", "d3dfmt_", false},
        {"D3DFMX_A8R8G8B8", "d3dfmt_", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartsIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(AsciiCase, LowersOnlyLetters) {
    EXPECT_EQ(AsciiLower('A'), 'a');
    EXPECT_EQ(AsciiLower('Z'), 'z');
    EXPECT_EQ(AsciiLower('a'), 'a');
    EXPECT_EQ(AsciiLower('@'), '@');
    EXPECT_EQ(AsciiLower('['), '[');
    EXPECT_EQ(AsciiLower('\xC3'), '\xC3');
}

} // namespace
