#pragma once
// The two languages the program speaks. Japanese is the default everywhere; English is
// there for whoever asks for it. A language is named by its code, "ja" or "en".

#include <optional>
#include <string_view>

enum class Language { Japanese, English };

// "ja" or "en", ASCII case ignored ("EN" is English); nothing for any other text.
std::optional<Language> LanguageFromCode(std::string_view code);
// "ja" or "en".
const char* CodeOf(Language language);
