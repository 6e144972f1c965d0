// Resource and control ids of quorvel_config, shared by quorvel_config.rc and the code.
// The numbers are fixed: the templates carry them and the dialogs bind to them.
// Plain #defines only, so that windres and the C++ sources (after <windows.h>) can both read it.
#ifndef QUORVEL_RES_RESOURCE_H
#define QUORVEL_RES_RESOURCE_H

// Icon
#define IDR_MAINFRAME 128

// Dialog templates
#define IDD_MAIN 102
#define IDD_PAGE1 129
#define IDD_PAGE2 130
#define IDD_PAGE3 131
#define IDD_KEYCONFIG 132
#define IDD_KBKEYGET 133
#define IDD_PADCONFIG 134
#define IDD_INPUTASSIGN 135
#define IDD_OTHER 136

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Main window
#define IDC_TAB 1011
#define IDC_RESET_ALL 1063

// Drawing page
#define IDC_SMALLSCREEN 1000
#define IDC_FULLSCREEN 1001
#define IDC_NOALPHATEST 1004

// Game page
#define IDC_DEBUGMODE 1005
#define IDC_SHOWSEARCHRESULTS 1006
#define IDC_PLAYOPENING 1007
#define IDC_KEYCONFIG 1049
#define IDC_PADCONFIG 1050
#define IDC_INPUTASSIGN 1051
#define IDC_POINTLIMITBREAK 1053

// System page
#define IDC_USE_DIRECTINPUT 1012
#define IDC_USE_DIRECTSHOW 1013
#define IDC_USE_DIRECTSOUND 1014
#define IDC_IGNOREERRORS 1016

// System page (2)
#define IDC_LOGOUTPUT 1064
#define IDC_LOGINFO 1065
#define IDC_LOGWARNING 1066
#define IDC_LOGDEBUG 1067
#define IDC_SCREENSHOTFORMAT 1068

// Keyboard key assignment: change button and label of row r (0..7) of keyboard k (0..1)
// are FIRST + 8 * k + r.
#define IDC_KEY_DEFAULTS 1016
#define IDC_KEY_CHANGE_FIRST 1017
#define IDC_KEY_CHANGE_LAST 1032
#define IDC_KEY_LABEL_FIRST 1033
#define IDC_KEY_LABEL_LAST 1048

// Pad button assignment
#define IDC_PAD_INDEX 1051
#define IDC_PAD_BUTTON_A 1052
#define IDC_PAD_BUTTON_B 1053
#define IDC_PAD_BUTTON_C 1054
#define IDC_PAD_BUTTON_D 1055
// Their tooltips: the pad list's, and the one of the four button lists
#define IDS_TIP_PAD_LIST 300
#define IDS_TIP_BUTTON_LIST 301

// Input-to-player assignment, one combo per input in PlayerAssign order
#define IDC_ASSIGN_KEYBOARD1 1054
#define IDC_ASSIGN_KEYBOARD2 1055
#define IDC_ASSIGN_PAD1 1056
#define IDC_ASSIGN_PAD2 1057
#define IDC_ASSIGN_PAD3 1058
#define IDC_ASSIGN_PAD4 1059
#define IDC_ASSIGN_PAD5 1060
#define IDC_ASSIGN_PAD6 1061

// Standard help command, routed to the application's default help handler
#ifndef ID_HELP
#define ID_HELP 57670
#endif

#endif
