#include "ui/LineBreaker.h"

#include <utility>

namespace {

// Closing punctuation, small kana, iteration and long-vowel marks, and the half-width
// forms of them: they belong to the character before them.
constexpr std::u16string_view kNoLineStart = u")]},.!?:;%’”»"
                                             u"、。，．・：；？！゛゜ヽヾゝゞ々〻ー‐゠–〜～…‥"
                                             u"）〕］｝〉》」』】〙〗〟｠％"
                                             u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                             u"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
                                             u"｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ";

// Opening punctuation: it belongs to the character after it.
constexpr std::u16string_view kNoLineEnd = u"([{‘“«（〔［｛〈《「『【〘〖〝｟｢";

// After these a line ends best: the end of a clause or a sentence, or a space.
constexpr std::u16string_view kClauseEnds = u"、。，．！？｡､ \t\u3000";

bool IsIn(std::u16string_view set, char16_t c) {
    return set.find(c) != std::u16string_view::npos;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Japanese, Chinese and Korean text, which has no spaces between words: kana, ideographs,
// their punctuation, full-width and half-width forms.
bool IsWide(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsHiragana(char16_t c) {
    return c >= 0x3041 && c <= 0x309F;
}

// Where a word most likely starts: after the hiragana that end the one before (a
// particle, the kana ending of a verb), before kanji, katakana or Latin. Between two
// hiragana a phrase is as likely to go on ("表示して|います") as to end.
bool StartsAPhrase(char16_t before, char16_t after) {
    return IsHiragana(before) && !IsHiragana(after) && !IsSpace(after);
}

// `end` moved back over the spaces before it.
size_t TrimEnd(std::u16string_view text, size_t begin, size_t end) {
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return end;
}

} // namespace

CLineBreaker::CLineBreaker(int maxWidth, Measure measure)
    : m_maxWidth(maxWidth), m_measure(std::move(measure)) {}

bool CLineBreaker::MayStartLine(char16_t c) {
    return !IsIn(kNoLineStart, c);
}

bool CLineBreaker::MayEndLine(char16_t c) {
    return !IsIn(kNoLineEnd, c);
}

bool CLineBreaker::MayBreakBetween(char16_t before, char16_t after) {
    if (IsHighSurrogate(before) || !MayStartLine(after) || !MayEndLine(before))
        return false;
    if (IsSpace(before))
        return true;
    // A space stays at the end of the line before, where it is dropped.
    if (IsSpace(after))
        return false;
    return IsWide(before) || IsWide(after);
}

int CLineBreaker::Width(std::u16string_view text, size_t begin, size_t end) const {
    return m_measure(text.substr(begin, TrimEnd(text, begin, end) - begin));
}

size_t CLineBreaker::LineEnd(std::u16string_view text, size_t begin) const {
    // The longest piece that fits; spaces at its end take no room.
    size_t fit = begin;
    for (size_t end = begin + 1; end <= text.size(); ++end) {
        if (IsHighSurrogate(text[end - 1]) && end < text.size())
            continue;
        if (Width(text, begin, end) > m_maxWidth)
            break;
        fit = end;
    }
    if (fit == text.size())
        return fit;
    if (fit == begin) {
        // Not even one character fits: it gets a line of its own.
        fit = begin + (IsHighSurrogate(text[begin]) && begin + 1 < text.size() ? 2 : 1);
        return fit;
    }

    size_t lastBreak = 0;
    size_t lastClauseEnd = 0;
    size_t lastPhraseStart = 0;
    for (size_t at = fit; at > begin; --at) {
        if (!MayBreakBetween(text[at - 1], text[at]))
            continue;
        if (lastBreak == 0)
            lastBreak = at;
        if (lastPhraseStart == 0 && StartsAPhrase(text[at - 1], text[at]))
            lastPhraseStart = at;
        if (IsIn(kClauseEnds, text[at - 1])) {
            lastClauseEnd = at;
            break;
        }
    }
    // A good place that leaves the line well filled, a clause end before a word start:
    // two thirds full, else half full; only then any break at all.
    const auto filled = [&](size_t end, int numerator, int denominator) {
        return end != 0 && Width(text, begin, end) * denominator >= m_maxWidth * numerator;
    };
    for (const auto& [numerator, denominator] : {std::pair{2, 3}, std::pair{1, 2}}) {
        if (filled(lastClauseEnd, numerator, denominator))
            return lastClauseEnd;
        if (filled(lastPhraseStart, numerator, denominator))
            return lastPhraseStart;
    }
    if (lastBreak != 0)
        return lastBreak;
    return fit; // one word wider than the line
}

std::vector<std::u16string> CLineBreaker::Break(std::u16string_view text) const {
    std::vector<std::u16string> lines;
    size_t paragraphBegin = 0;
    while (true) {
        size_t paragraphEnd = text.find(u'\n', paragraphBegin);
        const bool last = paragraphEnd == std::u16string_view::npos;
        std::u16string_view paragraph = text.substr(
            paragraphBegin, last ? std::u16string_view::npos : paragraphEnd - paragraphBegin);
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.remove_suffix(1);

        size_t begin = 0;
        do {
            const size_t end = LineEnd(paragraph, begin);
            lines.emplace_back(paragraph.substr(begin, TrimEnd(paragraph, begin, end) - begin));
            begin = end;
            while (begin < paragraph.size() && IsSpace(paragraph[begin]))
                ++begin;
        } while (begin < paragraph.size());

        if (last)
            break;
        paragraphBegin = paragraphEnd + 1;
    }
    return lines;
}
