#pragma once
// The two languages the program speaks. Japanese is the default everywhere; English is
// there for whoever asks for it. A language is named by its code, "ja" or "en".

#include <optional>
#include <string_view>

enum class Language { Japanese, English };

// "ja" or "en", or "japanese" or "english", ASCII case ignored ("EN" is English), also as
// the language of a locale name ("en_US.UTF-8", "ja-JP", "ja_JP@cjk"); nothing for any
// other text.
std::optional<Language> LanguageFromCode(std::string_view code);
// "ja" or "en".
const char* CodeOf(Language language);
