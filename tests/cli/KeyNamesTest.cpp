// The key name table as the terminal sees it: Shift-JIS names arrive as UTF-8
// (iconv natively, code page 932 on Windows), and every name leads back to its code.

#include <gtest/gtest.h>

#include "cli/KeyNames.h"
#include "keys/KeyCode2Str.h"

namespace {

using qvcli::KeyCodeByName;
using qvcli::KeyNameUtf8;

// Each code's name must come back as the UTF-8 text shown: 0x00 gives the filler "?", 0xA6 and
// 0xFF give "エラー", and 0x141 gives "A".
TEST(KeyNames, ShiftJisNamesReadAsUtf8) {
    const struct {
        std::uint32_t code;
        const char* name;
    } cases[] = {
        {0x08, "Back Space"},
        {0x15, "かな"},
        {0x1C, "変換"},
        {0x1D, "無変換"},
        {0x1F, "モード変更"},
        {0x20, "スペース"},
        {0x25, "←"},
        {0x26, "↑"},
        {0x27, "→"},
        {0x28, "↓"},
        {0x5B, "左Win"},
        {0x5D, "アプリ"},
        {0x6A, "テンキー[ * ]"},
        {0x6C, "テンキー[Enter]"},
        {0xA0, "左Shift"},
        {0xA5, "右Alt"},
        {0x00, "?"},
        {0xA6, "エラー"},
        {0xFF, "エラー"},
        {0x141, "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyNameUtf8(c.code), c.name) << "code " << c.code;
}

TEST(KeyNames, EveryNamedCodeIsFoundByItsNameInAnyAsciiCase) {
    // Every table entry is tried; "?" entries are skipped, since "?" names no key (see the last
    // test).
    for (int code = 0; code < CKeyCode2Str::kEntryCount; ++code) {
        const std::string& name = KeyNameUtf8(static_cast<std::uint32_t>(code));
        if (name == "?")
            continue;
        std::string lower = name;
        // Only ASCII letters are lowered, so the UTF-8 bytes of Japanese text (all 0x80 or above)
        // stay as they are: "左Shift" becomes "左shift".
        for (char& c : lower)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // ASSERT ends the loop at the first name that does not lead back, so one failure is not
        // followed by a flood of others.
        ASSERT_EQ(KeyCodeByName(name), std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)))
            << name;
        EXPECT_EQ(KeyCodeByName(lower),
                  std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)))
            << lower;
    }
}

// The English name of each code must lead back to that same code; 0x1A5 prints as "Right Alt", the
// name of 0xA5.
TEST(KeyNames, EveryEnglishNameLeadsToTheCodeOfItsJapaneseName) {
    for (int code = 0; code < CKeyCode2Str::kEntryCount; ++code) {
        const std::string& name = KeyNameUtf8(static_cast<std::uint32_t>(code), Language::English);
        if (name == "?")
            continue;
        EXPECT_EQ(KeyCodeByName(name), std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)))
            << name;
    }
    EXPECT_EQ(KeyNameUtf8(0x20, Language::English), "Space");
    EXPECT_EQ(KeyNameUtf8(0x1A5, Language::English), "Right Alt");
    EXPECT_EQ(KeyNameUtf8(0xFF, Language::English), "Error");
}

// Scripts written for earlier versions name keys in their English.
TEST(KeyNames, FormerEnglishNamesStillLeadToTheirCodes) {
    // Former English names, read in any ASCII case, e.g. "DOWN" and "right win".
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"Left", 0x25},     {"up", 0x26},        {"Right", 0x27}, {"DOWN", 0x28},
        {"Left Win", 0x5B}, {"right win", 0x5C}, {"Apps", 0x5D},  {"Back Space", 0x08},
        {"SHIFT", 0x10},    {"CONTROL", 0x11},   {"PAUSE", 0x13}, {"Print Scr", 0x2C},
        {"SLEEP", 0x5F},    {"ACCEPT", 0x1E},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(KeyCodeByName(name), std::optional<std::uint8_t>(code)) << name;
    // What is printed now differs from those former names: 0x28 prints "Down arrow", yet "DOWN" is
    // still read.
    EXPECT_EQ(KeyNameUtf8(0x28, Language::English), "Down arrow");
    EXPECT_EQ(KeyNameUtf8(0x08, Language::English), "Backspace");
}

TEST(KeyNames, FillerFailureAndStrangersNameNoKey) {
    // A trailing space ("Shift "), an empty name and partial names ("左", "Num") find nothing, so
    // names are matched whole and untrimmed.
    for (const char* name : {"?", "エラー", "Error", "error", "", "Shift ", "ボタン1", "左", "Num"})
        EXPECT_FALSE(KeyCodeByName(name).has_value()) << name;
}

} // namespace
