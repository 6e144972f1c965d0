// The key name table: every code's name, the low-byte lookup, the failure name,
// the Shift-JIS bytes of the Japanese names, and the build's checkpoints.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "keys/DebugOutput.h"
#include "keys/KeyCode2Str.h"

namespace {

// Gathers every line the sink receives; CaptureLine is a free function with no state, so the lines
// have to go to this global.
std::vector<std::string> g_lines;
void CaptureLine(const char* line) {
    g_lines.emplace_back(line);
}

// While an instance lives, debug lines go to g_lines, which it empties at the start. The
// destructor puts back the sink that SetDebugSink returned, so one test's lines never reach
// another.
class DebugCapture {
  public:
    DebugCapture() : m_previous(SetDebugSink(&CaptureLine)) { g_lines.clear(); }
    ~DebugCapture() { SetDebugSink(m_previous); }

  private:
    DebugSink m_previous;
};

// The expected table, built independently of the implementation's blocks.
std::map<int, std::string> ExpectedNames() {
    // These are the codes whose names are irregular; the loops below add the runs of digits,
    // letters, function keys and OEM keys.
    std::map<int, std::string> names = {
        {8, "Back Space"},
        {9, "Tab"},
        {12, "Clear"},
        {13, "Enter"},
        {16, "SHIFT"},
        {17, "CONTROL"},
        {18, "Alt"},
        {19, "PAUSE"},
        {20, "Caps Lock"},
        {21, "かな"},
        {23, "JUNJA"},
        {24, "FINAL"},
        {25, "KANJI"},
        {27, "Esc"},
        {28, "変換"},
        {29, "無変換"},
        {30, "ACCEPT"},
        {31, "モード変更"},
        {32, "スペース"},
        {33, "Page Up"},
        {34, "Page Down"},
        {35, "End"},
        {36, "Home"},
        {37, "←"},
        {38, "↑"},
        {39, "→"},
        {40, "↓"},
        {41, "Select"},
        {42, "Print"},
        {43, "Execute"},
        {44, "Print Scr"},
        {45, "Insert"},
        {46, "Delete"},
        {47, "Help"},
        {91, "左Win"},
        {92, "右Win"},
        {93, "アプリ"},
        {95, "SLEEP"},
        {106, "テンキー[ * ]"},
        {107, "テンキー[ + ]"},
        {108, "テンキー[Enter]"},
        {109, "テンキー[ - ]"},
        {110, "テンキー[ . ]"},
        {111, "テンキー[ / ]"},
        {144, "Num Lock"},
        {145, "Scroll Lock"},
        {160, "左Shift"},
        {161, "右Shift"},
        {162, "左Ctrl"},
        {163, "右Ctrl"},
        {164, "左Alt"},
        {165, "右Alt"},
    };
    // Codes 48 to 57 are the digits themselves; codes 96 to 105 carry the same prefix as the
    // keypad names at 106 to 111, followed by the digit.
    for (int d = 0; d <= 9; ++d) {
        names[48 + d] = std::to_string(d);
        names[96 + d] = std::string("テンキー") + std::to_string(d);
    }
    // Letter codes equal their ASCII values, 'A' 65 to 'Z' 90.
    for (int c = 'A'; c <= 'Z'; ++c)
        names[c] = std::string(1, static_cast<char>(c));
    // F1 to F24 fill 112 to 135, so F12 is 123, as the lookup test expects.
    for (int n = 1; n <= 24; ++n)
        names[112 + n - 1] = "F" + std::to_string(n);
    // OEM1 to OEM5 fill codes 146 to 150.
    for (int n = 1; n <= 5; ++n)
        names[146 + n - 1] = "OEM" + std::to_string(n);
    return names;
}

// Fillers are the codes below 166 that have no name; the table answers "?" for each of them.
std::set<int> ExpectedFillers() {
    std::set<int> fillers = {10, 11, 14, 15, 22, 26, 94};
    auto range = [&](int from, int to) {
        for (int c = from; c <= to; ++c)
            fillers.insert(c);
    };
    // The ranges hold 8 + 7 + 8 + 9 codes, and with the 7 single codes that makes 39; together
    // with the 127 names this is the 166 entries, which is why each code below 166 lies in exactly
    // one of the two sets.
    range(0, 7);
    range(58, 64);
    range(136, 143);
    range(151, 159);
    return fillers;
}

TEST(KeyCode2Str, EveryCodeOfTheTableHasItsName) {
    // The capture is in place before the table is built, so any checkpoint line its construction
    // writes is caught; an empty list means every block counted right.
    DebugCapture capture;
    CKeyCode2Str table;
    EXPECT_EQ(table.GetCount(), 166);
    EXPECT_TRUE(g_lines.empty()) << "a correct table writes no checkpoint line";

    const auto names = ExpectedNames();
    const auto fillers = ExpectedFillers();
    EXPECT_EQ(names.size(), 127u);
    EXPECT_EQ(fillers.size(), 39u);
    for (int code = 0; code < 166; ++code) {
        SCOPED_TRACE(code);
        const auto named = names.find(code);
        if (named != names.end()) {
            EXPECT_EQ(table.GetName(static_cast<std::uint8_t>(code)), named->second);
            EXPECT_EQ(fillers.count(code), 0u);
        } else {
            EXPECT_EQ(fillers.count(code), 1u);
            EXPECT_STREQ(table.GetName(static_cast<std::uint8_t>(code)), "?");
        }
    }
}

TEST(KeyCode2Str, JapaneseNamesAreShiftJisBytes) {
    CKeyCode2Str table;
    // Each name is compared as a string of bytes, so the same characters stored in any other
    // encoding would fail.
    const std::pair<int, const char*> cases[] = {
        {37, "\x81\xA9"},                                 // ←
        {38, "\x81\xAA"},                                 // ↑
        {39, "\x81\xA8"},                                 // →
        {40, "\x81\xAB"},                                 // ↓
        {160, "\x8D\xB6Shift"},                           // 左Shift
        {161, "\x89\x45Shift"},                           // 右Shift
        {32, "\x83\x58\x83\x79\x81\x5B\x83\x58"},         // スペース
        {108, "\x83\x65\x83\x93\x83\x4C\x81\x5B[Enter]"}, // テンキー[Enter]
        {21, "\x82\xA9\x82\xC8"},                         // かな
    };
    for (const auto& [code, bytes] : cases)
        EXPECT_EQ(std::string(table.GetName(static_cast<std::uint8_t>(code))), bytes) << code;
}

TEST(KeyCode2Str, LookupUsesTheLowByteAndFailsBeyondTheTable) {
    CKeyCode2Str table;
    const char* const failure = "\x83\x47\x83\x89\x81\x5B"; // エラー
    // The 32-bit codes are cast to uint8_t, so only the low byte counts: 256 becomes 0 ("?"), 321
    // becomes 65 ("A"), -1 becomes 255 (past the table, so the failure name), and 0x12345641
    // becomes 0x41. The entry for 165 is written as two literals because an escape \x45 directly
    // followed by A would go on reading A as a hex digit.
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, "?"},
        {13, "Enter"},
        {16, "SHIFT"},
        {123, "F12"},
        {165, "\x89\x45"
              "Alt"},
        {166, failure},
        {186, failure},
        {255, failure},
        {256, "?"},
        {321, "A"},
        {-1, failure},
        {0x12345641, "A"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(std::string(table.GetName(static_cast<std::uint8_t>(code))), name) << code;
    // The failure name is a constant of its own, the same every time.
    EXPECT_EQ(table.GetName(200), table.GetName(255));
}

// English: the names as English keyboards and games write them, the Japanese ones
// translated, the arrows in words; fillers stay.
TEST(KeyCode2Str, EnglishNamesStandWhereTheJapaneseOnesAreAndFillersStay) {
    // The English table starts from the Japanese one and overwrites only the translated codes and
    // the keypad digits; letters, digits, function keys and OEM names stay as they are.
    std::map<int, std::string> english = ExpectedNames();
    const std::map<int, std::string> translated = {
        {8, "Backspace"},    {16, "Shift"},        {17, "Ctrl"},         {19, "Pause"},
        {21, "Kana"},        {23, "Junja"},        {24, "Final"},        {25, "Kanji"},
        {28, "Convert"},     {29, "Nonconvert"},   {30, "Accept"},       {31, "Mode Change"},
        {32, "Space"},       {37, "Left arrow"},   {38, "Up arrow"},     {39, "Right arrow"},
        {40, "Down arrow"},  {44, "Print Screen"}, {91, "Left Windows"}, {92, "Right Windows"},
        {93, "Menu"},        {95, "Sleep"},        {106, "Num *"},       {107, "Num +"},
        {108, "Num Enter"},  {109, "Num -"},       {110, "Num ."},       {111, "Num /"},
        {160, "Left Shift"}, {161, "Right Shift"}, {162, "Left Ctrl"},   {163, "Right Ctrl"},
        {164, "Left Alt"},   {165, "Right Alt"},
    };
    for (const auto& [code, name] : translated)
        english[code] = name;
    for (int d = 0; d <= 9; ++d)
        english[96 + d] = "Num " + std::to_string(d);

    DebugCapture capture;
    CKeyCode2Str table;
    // Google Test evaluates the streamed message only when the check fails, so front() is called
    // only when g_lines is not empty.
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto c = static_cast<std::uint8_t>(code);
        const std::string name = table.GetName(c, Language::English);
        // All 256 byte values are checked: codes from kEntryCount up give "Error", fillers give
        // "?" and the rest give their English name.
        if (code >= CKeyCode2Str::kEntryCount)
            EXPECT_EQ(name, "Error");
        else if (ExpectedFillers().count(code) != 0)
            EXPECT_EQ(name, "?");
        else
            EXPECT_EQ(name, english.at(code));
        for (unsigned char byte : name)
            EXPECT_LT(byte, 0x80) << "English names are ASCII";
    }
}

// The table starts in Japanese. UseLanguage changes what GetName returns when no language is
// given, the failure name included; letters are the same in both languages.
TEST(KeyCode2Str, AnswersInTheLanguageInUseJapaneseUntilTold) {
    CKeyCode2Str table;
    EXPECT_EQ(table.GetLanguage(), Language::Japanese);
    EXPECT_STREQ(table.GetName(32), "スペース");
    table.UseLanguage(Language::English);
    EXPECT_STREQ(table.GetName(32), "Space");
    EXPECT_STREQ(table.GetName(200), "Error");
    EXPECT_STREQ(table.GetName(65), "A");
    table.UseLanguage(Language::Japanese);
    EXPECT_STREQ(table.GetName(160), "左Shift");
    EXPECT_STREQ(table.GetName(200), "エラー");
}

// A window names the keys the table cannot in some other way.
TEST(KeyCode2Str, HasNameIsFalseExactlyForFillersAndCodesPastTheTable) {
    CKeyCode2Str table;
    const auto fillers = ExpectedFillers();
    for (int code = 0; code < 256; ++code) {
        // For example, 10 is a filler and 200 lies past the table, so both are false, while 65 is
        // true.
        const bool named = code < CKeyCode2Str::kEntryCount && fillers.count(code) == 0;
        EXPECT_EQ(table.HasName(static_cast<std::uint8_t>(code)), named) << code;
    }
}

TEST(KeyCode2Str, EachEntryIsItsOwnCopy) {
    CKeyCode2Str table;
    // All 166 pointers must differ, so even the 39 fillers that read "?" each point to their own
    // string.
    std::set<const char*> pointers;
    for (int code = 0; code < 166; ++code)
        pointers.insert(table.GetName(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(pointers.size(), 166u) << "fillers too are separate blocks";
}

TEST(KeyCode2Str, AMiscountedBlockWritesItsCheckpointLineAndGoesOn) {
    const char* const shortBlock[] = {"X", "Y"}; // two names where three belong
    const char* const nextBlock[] = {"Z"};
    // The first block starts at 2 and should end before 5, but its two names cover only 2 and 3,
    // so it writes its checkpoint line once; code 4 then reads "?", Z lands on 5, and the count
    // comes to 6.
    const CKeyCode2Str::Block blocks[] = {
        {2, shortBlock, 2, 5, "first\n"},
        {5, nextBlock, 1, 6, "second\n"},
    };
    DebugCapture capture;
    CKeyCode2Str table(blocks, 2);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "first\n");
    // The fill of the next block closes the gap: the index stays the code.
    EXPECT_STREQ(table.GetName(3), "Y");
    EXPECT_STREQ(table.GetName(4), "?");
    EXPECT_STREQ(table.GetName(5), "Z");
    EXPECT_EQ(table.GetCount(), 6);
}

} // namespace
