// Where CLineBreaker ends lines. Widths are counted as on a screen with a monospaced
// Japanese font: a Japanese (wide) character takes 2, any other 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/LineBreaker.h"

namespace {

int CellWidth(std::u16string_view text) {
    int width = 0;
    for (char16_t c : text)
        width += c >= 0x2E80 ? 2 : 1;
    return width;
}

std::vector<std::u16string> Lines(int maxWidth, std::u16string_view text) {
    return CLineBreaker(maxWidth, CellWidth).Break(text);
}

// gtest prints UTF-16 strings as code points; these read as text.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> Utf8(const std::vector<std::u16string>& lines) {
    std::vector<std::string> out;
    for (const std::u16string& line : lines)
        out.push_back(Utf8(line));
    return out;
}

TEST(LineBreakerTest, MayBreakBetweenTwoCharacters) {
    const struct {
        char16_t before, after;
        bool may;
    } cases[] = {
        // Kana and kanji break anywhere...
        {u'さ', u'い', true},
        {u'て', u'く', true},
        {u'ら', u'も', true},
        {u'。', u'ゲ', true},
        {u'と', u'「', true},
        // ...but not before closing punctuation, small kana or the long-vowel mark...
        {u'い', u'。', false},
        {u'ら', u'、', false},
        {u'す', u'」', false},
        {u'え', u'』', false},
        {u'語', u'）', false},
        {u'る', u'？', false},
        {u'ゲ', u'ー', false},
        {u'き', u'ょ', false},
        {u'キ', u'ャ', false},
        {u'ハ', u'ッ', false},
        {u'ｷ', u'ｬ', false},
        // ...and not after opening punctuation.
        {u'「', u'い', false},
        {u'（', u'e', false},
        {u'【', u'注', false},
        {u'『', u'ゲ', false},
        // Latin text breaks after a space only, and never before punctuation.
        {u'a', u'b', false},
        {u' ', u'b', true},
        {u'a', u' ', false},
        {u'o', u'.', false},
        {u'o', u',', false},
        {u'y', u'(', false},
        {u' ', u'(', true},
        {u'(', u'英', false},
        {u'語', u')', false},
        // Between Latin and Japanese text.
        {u't', u'の', true},
        {u'ル', u's', true},
        // Never inside a surrogate pair.
        {u'\xD842', u'\xDFB7', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(std::u16string{c.before, u'|', c.after}));
        EXPECT_EQ(CLineBreaker::MayBreakBetween(c.before, c.after), c.may);
    }
}

TEST(LineBreakerTest, BreaksWhereTheRulesAllow) {
    const std::u16string question =
        u"「いいえ」を選ぶと、変更した設定はそのまま残ります。ゲームを終了"
        u"するなどしてから、もう一度閉じてください。";
    const struct {
        const char* what;
        int width;
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"what fits stays on one line", 200, question, {question}},
        // "…くださ" "い。" and "…く" "ださい。" are legal but ugly: the clause ends after
        // "から、", far enough along to take.
        {"at the end of a clause rather than before い。",
         102,
         question,
         {u"「いいえ」を選ぶと、変更した設定はそのまま残ります。ゲームを終了するなどしてから、",
          u"もう一度閉じてください。"}},
        {"at the end of a clause rather than after く",
         98,
         question,
         {u"「いいえ」を選ぶと、変更した設定はそのまま残ります。ゲームを終了するなどしてから、",
          u"もう一度閉じてください。"}},
        // The clause end after "選ぶと、" fills only half the line: the word start before
        // 設定 is further along. Half-way is enough where nothing better comes: "から、"
        // rather than "くだ" "さい。".
        {"a clause end too early in the line gives way to a later word start",
         40,
         question,
         {u"「いいえ」を選ぶと、変更した", u"設定はそのまま残ります。ゲームを",
          u"終了するなどしてから、", u"もう一度閉じてください。"}},
        {"at a word start rather than inside one",
         36,
         u"読めなかった設定は初期設定で表示しています。",
         {u"読めなかった設定は初期設定で", u"表示しています。"}},
        {"。 does not start a line: one more character goes with it",
         20,
         u"あいうえおかきくけこ。",
         {u"あいうえおかきくけ", u"こ。"}},
        {"「 does not end a line",
         18,
         u"あいうえおかきく「けこ」",
         {u"あいうえおかきく", u"「けこ」"}},
        {"a small kana does not start a line",
         18,
         u"あいうえおかきくきゃく",
         {u"あいうえおかきく", u"きゃく"}},
        {"the long-vowel mark does not start a line",
         12,
         u"あいうえおゲーム",
         {u"あいうえお", u"ゲーム"}},
        {"English at spaces",
         20,
         u"Close the game or whatever else holds the files",
         {u"Close the game or", u"whatever else holds", u"the files"}},
        {"the space at a break is dropped", 5, u"hello world", {u"hello", u"world"}},
        {"a word wider than the line is cut", 4, u"abcdefghij", {u"abcd", u"efgh", u"ij"}},
        {"a path stays whole before Japanese",
         30,
         u"system/config.dat の読み込みに失敗しました",
         {u"system/config.dat の読み込みに", u"失敗しました"}},
        {"brackets stay with their word", 10, u"English (英語)", {u"English", u"(英語)"}},
        {"line breaks of the text end lines",
         100,
         u"あい\nう\r\n\nえ",
         {u"あい", u"う", u"", u"え"}},
        {"a character wider than the line gets a line of its own", 1, u"あい", {u"あ", u"い"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8(Lines(c.width, c.text)), Utf8(c.lines));
    }
}

// The program's own message texts at every width from a few characters up: each line
// fits, obeys the rules and the lines together are the text.
TEST(LineBreakerTest, MessageTextsObeyTheRulesAtEveryWidth) {
    const std::u16string texts[] = {
        u"設定を保存できませんでした。\n保存せずに終了しますか？\n\n「いいえ」を選ぶと、変更"
        u"した設定はそのまま残ります。ゲームを終了するなどしてから、もう一度閉じてください。",
        u"ファイル、system/config.dat の保存に失敗しました",
        u"QUORVEL_CONFIG_LANG の値「fr」は使えません（en か ja）。日本語で表示します。\n\n"
        u"QUORVEL_CONFIG_LANG: unknown language 'fr' (use en or ja). Showing Japanese.",
    };
    for (const std::u16string& text : texts) {
        for (int width = 20; width <= 120; ++width) {
            SCOPED_TRACE(Utf8(text) + " at width " + std::to_string(width));
            const std::vector<std::u16string> lines = Lines(width, text);
            std::u16string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::u16string& line = lines[i];
                EXPECT_LE(CellWidth(line), width) << Utf8(line);
                if (!line.empty()) {
                    EXPECT_TRUE(CLineBreaker::MayStartLine(line.front())) << Utf8(line);
                    EXPECT_TRUE(CLineBreaker::MayEndLine(line.back())) << Utf8(line);
                }
                joined += line;
            }
            std::u16string withoutBreaks;
            for (char16_t c : text) {
                if (c != u'\n' && c != u' ')
                    withoutBreaks += c;
            }
            std::u16string joinedWithoutSpaces;
            for (char16_t c : joined) {
                if (c != u' ')
                    joinedWithoutSpaces += c;
            }
            EXPECT_EQ(Utf8(joinedWithoutSpaces), Utf8(withoutBreaks));
        }
    }
}

} // namespace
