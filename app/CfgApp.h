#pragma once
// The application: runs the main settings window modally, then ends. It never enters a
// message loop of its own.

#include "ui/WinApp.h"

class CCfgApp : public CWinApp {
  public:
    CCfgApp();

    BOOL InitInstance() override;

  private:
    // Puts the language of CLanguageChoice in force; names a value that is no language.
    static void UseChosenLanguage();
};
