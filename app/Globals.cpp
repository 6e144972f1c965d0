// The program's static objects, in one translation unit so that they are built in this
// order and destroyed in the reverse. None touches the disk while being built or
// destroyed: the application object loads g_config through g_windowSession at its
// start and lets go of the folder's lock when the window has gone.

#include "app/CfgApp.h"
#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "keys/KeyCode2Str.h"

CKeyCode2Str g_keyNames;
CCfgApp theApp;
CConfigData g_config;
CWindowSession g_windowSession(g_config);
