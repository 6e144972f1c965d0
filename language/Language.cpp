#include "language/Language.h"

#include "text/AsciiCase.h"

std::optional<Language> LanguageFromCode(std::string_view code) {
    if (SameIgnoringAsciiCase(code, "ja"))
        return Language::Japanese;
    if (SameIgnoringAsciiCase(code, "en"))
        return Language::English;
    return std::nullopt;
}

const char* CodeOf(Language language) {
    return language == Language::English ? "en" : "ja";
}
