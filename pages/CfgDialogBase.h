#pragma once
// Base of the settings pages: child dialogs that copy their flags out of g_config into
// their controls (LoadSettings) and back (StoreSettings), when the main window says so.

#include "ui/Dialog.h"

class CCfgDialogBase : public CDialog {
    DECLARE_DYNAMIC(CCfgDialogBase)

  public:
    CCfgDialogBase(UINT templateId, CWnd* parent);

    virtual void LoadSettings() = 0;
    virtual void StoreSettings() = 0;
};
