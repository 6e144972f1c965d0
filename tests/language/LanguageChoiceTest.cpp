// The settings window's language: the four rules in their order, and what a value that
// names no language does.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language/LanguageChoice.h"

namespace {

using Source = CLanguageChoice::Source;
const std::optional<std::string> kNone;

struct Case {
    const char* what;
    CLanguageChoice::Sources sources;
    Language language;
    Source source;
    const char* badValue; // null: none
};

TEST(LanguageChoice, TheFirstPlaceThatIsGivenDecides) {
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
         {"english", "en", "en"},
         Language::Japanese,
         Source::CommandLine,
         "english"},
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
        SCOPED_TRACE(c.what);
        const CLanguageChoice choice = CLanguageChoice::Decide(c.sources);
        EXPECT_EQ(choice.GetLanguage(), c.language);
        EXPECT_EQ(choice.GetSource(), c.source);
        EXPECT_EQ(choice.HasBadValue(), c.badValue != nullptr);
        if (c.badValue != nullptr && choice.HasBadValue()) {
            EXPECT_EQ(choice.BadValue(), c.badValue);
        }
    }
}

TEST(LanguageChoice, NamesThePlaceOfABadValue) {
    EXPECT_STREQ(CLanguageChoice::Decide({"x", kNone, kNone}).SourceName(), "/lang");
    EXPECT_STREQ(CLanguageChoice::Decide({kNone, "x", kNone}).SourceName(), "QUORVEL_CONFIG_LANG");
    EXPECT_STREQ(CLanguageChoice::Decide({kNone, kNone, "x"}).SourceName(),
                 "HKCU\\Software\\quorvel_config\\Language");
}

TEST(LanguageChoice, CodesRoundTrip) {
    for (Language language : {Language::Japanese, Language::English})
        EXPECT_EQ(LanguageFromCode(CodeOf(language)), language);
    EXPECT_EQ(LanguageFromCode("Ja"), Language::Japanese);
    EXPECT_EQ(LanguageFromCode("jp"), std::nullopt);
    EXPECT_EQ(LanguageFromCode("eng"), std::nullopt);
    EXPECT_EQ(LanguageFromCode(""), std::nullopt);
}

} // namespace
