// The program's static objects, in one translation unit so that they are built in this
// order and destroyed in the reverse: the record's exit-time write of config2.dat runs
// while the application object and the key names still exist.

#include "app/CfgApp.h"
#include "config/ConfigData.h"
#include "input/KeyCode2Str.h"

CKeyCode2Str g_keyNames;
CCfgApp theApp;
CConfigData g_config;
