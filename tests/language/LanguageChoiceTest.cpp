// The settings window's language: the four rules in their order, and what a value that
// names no language does.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language/LanguageChoice.h"

namespace {

using Source = CLanguageChoice::Source;
// An empty optional means that place gives no value at all; an empty string counts as given, and
// as bad.
const std::optional<std::string> kNone;

// The three sources are the command line, the environment and the remembered value, in that order,
// as the SourceName checks further down show.
struct Case {
    const char* what;
    CLanguageChoice::Sources sources;
    Language language;
    // The source is the place that decided, even when its value named no language.
    Source source;
    const char* badValue; // null: none
};

TEST(LanguageChoice, TheFirstPlaceThatIsGivenDecides) {
    // A bad value does not fall through to the next place. For example, {"eng", "en", "en"} gives
    // Japanese from the command line, not English from the environment.
    const Case cases[] = {
        {"nothing given: Japanese",
         {kNone, kNone, kNone},
         Language::Japanese,
         Source::Default,
         nullptr},
        {"remembered", {kNone, kNone, "en"}, Language::English, Source::Remembered, nullptr},
        {"environment over remembered",
         {kNone, "en", "ja"},
         Language::English,
         Source::Environment,
         nullptr},
        {"environment ja over remembered en",
         {kNone, "ja", "en"},
         Language::Japanese,
         Source::Environment,
         nullptr},
        {"command line over both",
         {"en", "ja", "ja"},
         Language::English,
         Source::CommandLine,
         nullptr},
        {"command line ja over both",
         {"ja", "en", "en"},
         Language::Japanese,
         Source::CommandLine,
         nullptr},
        {"case does not matter",
         {kNone, "EN", kNone},
         Language::English,
         Source::Environment,
         nullptr},
        {"a bad command line value is Japanese",
         {"eng", "en", "en"},
         Language::Japanese,
         Source::CommandLine,
         "eng"},
        {"a bad environment value is Japanese",
         {kNone, "fr", "en"},
         Language::Japanese,
         Source::Environment,
         "fr"},
        {"a bad remembered value is Japanese",
         {kNone, kNone, "de"},
         Language::Japanese,
         Source::Remembered,
         "de"},
        {"an empty command line value is bad",
         {"", kNone, "en"},
         Language::Japanese,
         Source::CommandLine,
         ""},
        {"blanks are not part of a code",
         {kNone, " en", kNone},
         Language::Japanese,
         Source::Environment,
         " en"},
    };
    for (const Case& c : cases) {
        // Labels any failure in this loop with the case's description.
        SCOPED_TRACE(c.what);
        const CLanguageChoice choice = CLanguageChoice::Decide(c.sources);
        EXPECT_EQ(choice.GetLanguage(), c.language);
        EXPECT_EQ(choice.GetSource(), c.source);
        EXPECT_EQ(choice.HasBadValue(), c.badValue != nullptr);
        // BadValue is read only when the choice also reports one; a mismatch has already failed at
        // the line above.
        if (c.badValue != nullptr && choice.HasBadValue()) {
            EXPECT_EQ(choice.BadValue(), c.badValue);
        }
    }
}

// What a player may write for a language: the code, the name, or a locale name as the
// system's own settings spell it, in any case.
TEST(LanguageChoice, TakesCodesNamesAndLocaleNames) {
    // The language is nullopt where the value names none.
    const struct {
        const char* value;
        std::optional<Language> language;
    } cases[] = {
        {"en", Language::English},
        {"english", Language::English},
        {"ENGLISH", Language::English},
        {"English", Language::English},
        {"en_US.UTF-8", Language::English},
        {"en-GB", Language::English},
        {"EN_us", Language::English},
        {"ja", Language::Japanese},
        {"japanese", Language::Japanese},
        {"Japanese", Language::Japanese},
        {"ja_JP.UTF-8", Language::Japanese},
        {"ja-JP", Language::Japanese},
        {"ja_JP@cjk", Language::Japanese},
        {"eng", std::nullopt},
        {"enx_US", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"_en", std::nullopt},
        {"japan", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each value is parsed on its own, then given through the environment place. "C.UTF-8"
        // parses to nullopt, so Decide falls back to Japanese and reports the value as bad.
        EXPECT_EQ(LanguageFromCode(c.value), c.language);
        const CLanguageChoice choice = CLanguageChoice::Decide({kNone, c.value, kNone});
        EXPECT_EQ(choice.GetLanguage(), c.language.value_or(Language::Japanese));
        EXPECT_EQ(choice.HasBadValue(), !c.language.has_value());
    }
}

// "x" names no language in any place, so each choice keeps a bad value; SourceName gives the
// switch, variable or registry value it came from.
TEST(LanguageChoice, NamesThePlaceOfABadValue) {
    EXPECT_STREQ(CLanguageChoice::Decide({"x", kNone, kNone}).SourceName(), "/lang");
    EXPECT_STREQ(CLanguageChoice::Decide({kNone, "x", kNone}).SourceName(), "QUORVEL_CONFIG_LANG");
    EXPECT_STREQ(CLanguageChoice::Decide({kNone, kNone, "x"}).SourceName(),
                 "HKCU\\Software\\quorvel_config\\Language");
}

TEST(LanguageChoice, CodesRoundTrip) {
    // Whatever code CodeOf gives must parse back to the same language.
    for (Language language : {Language::Japanese, Language::English})
        EXPECT_EQ(LanguageFromCode(CodeOf(language)), language);
    EXPECT_EQ(LanguageFromCode("Ja"), Language::Japanese);
    // Only "ja" is taken for Japanese, not "jp".
    EXPECT_EQ(LanguageFromCode("jp"), std::nullopt);
    EXPECT_EQ(LanguageFromCode("eng"), std::nullopt);
    // The empty string names no language, which is why an empty command-line value counts as bad
    // in the first test.
    EXPECT_EQ(LanguageFromCode(""), std::nullopt);
}

} // namespace
