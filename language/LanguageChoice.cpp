/*
 * Picks the starting language by walking the three places in rule order and stopping at the first
 * that holds any value, readable or not.
 */
#include "language/LanguageChoice.h"

#include <utility>

CLanguageChoice CLanguageChoice::Decide(const Sources& sources) {
    CLanguageChoice choice;
    const std::pair<const std::optional<std::string>*, Source> rules[] = {
        {&sources.commandLine, Source::CommandLine},
        {&sources.environment, Source::Environment},
        {&sources.remembered, Source::Remembered},
    };
    for (const auto& [value, source] : rules) {
        if (!value->has_value())
            continue;
        // A present value ends the search even when it names no language: command line "fr" with
        // environment "en" gives Japanese, source CommandLine, bad value "fr".
        choice.m_source = source;
        if (const std::optional<Language> language = LanguageFromCode(**value))
            choice.m_language = *language;
        else
            choice.m_badValue = **value;
        break;
    }
    return choice;
}

const char* CLanguageChoice::SourceName() const {
    switch (m_source) {
    case Source::CommandLine:
        return "/lang";
    case Source::Environment:
        return "QUORVEL_CONFIG_LANG";
    case Source::Remembered:
        return "HKCU\\Software\\quorvel_config\\Language";
    case Source::Default:
        break;
    }
    // Default names no place, so it gets the empty name.
    return "";
}
