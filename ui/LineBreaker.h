#pragma once
// CLineBreaker: where a text that we lay out ourselves goes onto a new line, by the rules
// a Japanese reader expects (kinsoku) and the ones an English reader expects.
//
//   - A line never starts with closing punctuation, a small kana, the long-vowel mark or
//     another character that belongs to what stands before it (、。」』）ー ぁ ッ , . ! ?).
//   - A line never ends with opening punctuation (「『（【〔 ( [).
//   - Between Japanese characters, or a Japanese and another one, a line may break
//     anywhere else; Latin text breaks only after a space, which the line then drops.
//   - Of the breaks that fit, the last one after 、 。 ！ ？ or a space is taken when the
//     line up to it fills two thirds of the width, so that a sentence's last word or
//     "い。" does not stand alone on the next line; else, as far along, the last one where
//     a word likely starts (hiragana before, kanji, katakana or Latin after), so that
//     "表示して" and "います" stay together; then the same with half the width filled;
//     otherwise the last break that fits.
//   - A word wider than the width is cut where it no longer fits, as nothing else can be
//     done with it.
//   - A line break in the text ("\n", "\r\n") always ends a line.
//
// Portable: it knows characters and widths, not fonts; the caller measures.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CLineBreaker {
  public:
    // The width of a piece of one line, in any unit the caller likes.
    using Measure = std::function<int(std::u16string_view)>;

    CLineBreaker(int maxWidth, Measure measure);

    // The lines of `text`, each as wide as `maxWidth` at most (but a single character
    // wider than it), without the spaces where they were broken.
    std::vector<std::u16string> Break(std::u16string_view text) const;

    static bool MayStartLine(char16_t c);
    static bool MayEndLine(char16_t c);
    // May a line end after `before` and the next one start with `after`?
    static bool MayBreakBetween(char16_t before, char16_t after);

  private:
    // The end of the line that starts at `begin` of the paragraph `text`.
    size_t LineEnd(std::u16string_view text, size_t begin) const;
    int Width(std::u16string_view text, size_t begin, size_t end) const;

    int m_maxWidth;
    Measure m_measure;
};
