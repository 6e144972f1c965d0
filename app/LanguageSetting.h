#pragma once
// Where the settings window's language comes from and where it goes: the command line,
// the environment and the remembered choice are read here for CLanguageChoice, the
// chosen language is put in force for the resources and the key names, and the user's
// choice from the system menu is remembered per user in the registry
// (HKCU\Software\quorvel_config, string value Language: "en" or "ja").

#include "language/LanguageChoice.h"

class CLanguageSetting {
  public:
    // "/lang <code>" of this process's command line (the value is empty when none
    // follows), QUORVEL_CONFIG_LANG (an empty variable counts as not set), and the
    // remembered choice.
    static CLanguageChoice::Sources ReadSources();

    // The language of the templates, strings and key names from now on.
    static void Apply(Language language);
    static Language Current();

    // Remembers `language` for the next start; false when the registry refused.
    static bool Remember(Language language);
};
