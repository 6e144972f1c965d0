// The program's static objects, in the program's order. The record loads from the
// directory the tests start in; each test reloads it from its own game folder.
#include "app/CfgApp.h"
#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "keys/KeyCode2Str.h"

CKeyCode2Str g_keyNames;
CCfgApp theApp;
CConfigData g_config;
CWindowSession g_windowSession(g_config);
