// The program's static objects, which the dialogs reach as globals, in the program's order:
// the key names first, then the application object, then the record and the session the
// dialogs tell of the player's acts. The record loads from the directory the tests start
// in; a test that needs particular values sets them.
#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "keys/KeyCode2Str.h"
#include "ui/WinApp.h"

CKeyCode2Str g_keyNames;
CWinApp theApp;
CConfigData g_config;
CWindowSession g_windowSession(g_config);
