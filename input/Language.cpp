/*
 * Maps a two-letter language code to a Language, ignoring the case of ASCII letters, and maps a
 * Language back to its lower-case code.
 */
#include "input/Language.h"

std::optional<Language> LanguageFromCode(std::string_view code) {
    auto is = [code](const char* name) {
        if (code.size() != 2)
            return false;
        for (int i = 0; i < 2; ++i) {
            char c = code[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != name[i])
                return false;
        }
        return true;
    };
    if (is("ja"))
        return Language::Japanese;
    if (is("en"))
        return Language::English;
    return std::nullopt;
}

const char* CodeOf(Language language) {
    // Any value other than English gives "ja", so Japanese is the fallback.
    return language == Language::English ? "en" : "ja";
}
