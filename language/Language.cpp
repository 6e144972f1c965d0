#include "language/Language.h"

#include "text/AsciiCase.h"

std::optional<Language> LanguageFromCode(std::string_view code) {
    // A locale name's language comes before its territory, code set and modifier.
    const std::string_view language = code.substr(0, code.find_first_of("_-.@"));
    if (SameIgnoringAsciiCase(language, "ja") || SameIgnoringAsciiCase(language, "japanese"))
        return Language::Japanese;
    if (SameIgnoringAsciiCase(language, "en") || SameIgnoringAsciiCase(language, "english"))
        return Language::English;
    return std::nullopt;
}

const char* CodeOf(Language language) {
    return language == Language::English ? "en" : "ja";
}
