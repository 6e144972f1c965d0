#pragma once
// CLanguageChoice: which language the settings window starts in. The first of these that
// is given wins:
//   1. the command line, "/lang en" or "/lang ja", for one run;
//   2. the environment variable QUORVEL_CONFIG_LANG (what Wine and Proton users put in a
//      launcher or in Steam's launch options);
//   3. the choice remembered per user (the registry value Language under
//      HKCU\Software\quorvel_config);
//   4. otherwise Japanese.
// A value that is not a language code makes the choice Japanese; it is kept, with the
// place it came from, so that the window can name it. Portable: the caller reads the
// three places.

#include <optional>
#include <string>

#include "language/Language.h"

class CLanguageChoice {
  public:
    // Where a value was found, in the order of the rules.
    enum class Source { CommandLine, Environment, Remembered, Default };

    struct Sources {
        std::optional<std::string> commandLine;
        std::optional<std::string> environment;
        std::optional<std::string> remembered;
    };

    static CLanguageChoice Decide(const Sources& sources);

    Language GetLanguage() const { return m_language; }
    Source GetSource() const { return m_source; }
    // The value of the deciding place when it named no language.
    bool HasBadValue() const { return m_badValue.has_value(); }
    const std::string& BadValue() const { return *m_badValue; }
    // How the deciding place is named to the user: "/lang", "QUORVEL_CONFIG_LANG",
    // "HKCU\Software\quorvel_config\Language" or "".
    const char* SourceName() const;

  private:
    Language m_language = Language::Japanese;
    Source m_source = Source::Default;
    std::optional<std::string> m_badValue;
};
