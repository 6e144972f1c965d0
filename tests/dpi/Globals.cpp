// The program's static objects, which the windows reach as globals, in the program's order.
// Each test loads the record from its own game folder.
#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "keys/KeyCode2Str.h"
#include "ui/WinApp.h"

CKeyCode2Str g_keyNames;
CWinApp theApp;
CConfigData g_config;
CWindowSession g_windowSession(g_config);
