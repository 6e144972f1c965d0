/*
 * Case folding for ASCII only: AsciiLower changes just A to Z, and both comparisons call it byte
 * by byte, so every other byte must match exactly.
 */
#include "text/AsciiCase.h"

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

bool StartsIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    // Checking the length first keeps substr inside text.
    return text.size() >= prefix.size() &&
           SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}
