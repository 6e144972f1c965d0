/*
 * Gives the settings pages their base; the template id goes to CDialog.
 */
#include "pages/CfgDialogBase.h"

IMPLEMENT_DYNAMIC(CCfgDialogBase, CDialog)

CCfgDialogBase::CCfgDialogBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
