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
// Made by the key window under the groups: the clash mark and what it means, and the line
// about keys held together
#define IDC_KEY_LEGEND_MARK 1100
#define IDC_KEY_LEGEND 1101
#define IDC_KEY_GHOSTING 1102
#define IDC_KEY_TRYING 1103

// Pad button assignment
#define IDC_PAD_INDEX 1051
#define IDC_PAD_BUTTON_A 1052
#define IDC_PAD_BUTTON_B 1053
#define IDC_PAD_BUTTON_C 1054
#define IDC_PAD_BUTTON_D 1055
// Their tooltips: the pad list's, and the one of the four button lists
#define IDS_TIP_PAD_LIST 300
#define IDS_TIP_BUTTON_LIST 301
// Made by the window beside the template's controls: the clash mark right of each button
// list (A to D), the line that says what a mark means, and the live check's line
#define IDC_PAD_MARK_A 1150
#define IDC_PAD_MARK_B 1151
#define IDC_PAD_MARK_C 1152
#define IDC_PAD_MARK_D 1153
#define IDC_PAD_LEGEND 1154
#define IDC_PAD_NOTE 1155

// Input-to-player assignment, one combo per input in PlayerAssign order
#define IDC_ASSIGN_KEYBOARD1 1054
#define IDC_ASSIGN_KEYBOARD2 1055
#define IDC_ASSIGN_PAD1 1056
#define IDC_ASSIGN_PAD2 1057
#define IDC_ASSIGN_PAD3 1058
#define IDC_ASSIGN_PAD4 1059
#define IDC_ASSIGN_PAD5 1060
#define IDC_ASSIGN_PAD6 1061
// Made by the window below the lists: how to try the live check
#define IDC_ASSIGN_HINT 1156

// Strings that the code builds texts from, in both languages (STRINGTABLE)
#define IDS_TAB_DRAWING 4000
#define IDS_TAB_GAME 4001
#define IDS_TAB_SYSTEM 4002
#define IDS_TAB_SYSTEM2 4003
#define IDS_WARNING_CAPTION 4004
#define IDS_LOAD_FAILED_CONFIG 4005
#define IDS_LOAD_FAILED_CONFIG2 4006
#define IDS_ERROR_CAPTION 4007
#define IDS_SAVE_FAILED_CONFIG 4008
#define IDS_SAVE_FAILED_CONFIG2 4009
#define IDS_CLOSE_QUESTION_CAPTION 4010
#define IDS_CLOSE_QUESTION 4011
#define IDS_MENU_ENGLISH 4012
#define IDS_BAD_LANGUAGE 4013
#define IDS_ONE_FILE_PAIR 4014
// The caption of the box about a bad language: read by whoever asked for either language
#define IDS_BAD_LANGUAGE_CAPTION 4300
// Why the settings may be out of date at start, and why a file could not be saved
#define IDS_START_FOLDER_BUSY 4400
#define IDS_START_FILE_BUSY 4401
#define IDS_WHY_NO_FOLDER 4403
#define IDS_WHY_FOLDER_NOT_WRITABLE 4404
#define IDS_WHY_NOT_A_FILE 4405
#define IDS_WHY_READ_ONLY 4406
#define IDS_WHY_HELD 4407
#define IDS_WHY_UNREADABLE 4408
#define IDS_WHY_NO_PERMISSION 4409
#define IDS_WHY_FOLDER_BUSY 4410
// What is wrong with the folder's lock file, and what to do, one text per kind
#define IDS_LOCK_IS_FOLDER 4411
#define IDS_LOCK_IS_LINK 4412
#define IDS_LOCK_IS_SPECIAL 4413
#define IDS_LOCK_NOT_OURS 4414
#define IDS_LOCK_CANNOT_MAKE 4415
#define IDS_LOCK_REFUSED 4416
// The close's question, with the advice that fits the cause, and the busy folder's box
#define IDS_CLOSE_QUESTION_BUSY 4417
#define IDS_CLOSE_QUESTION_FIX 4418
#define IDS_CLOSE_FOLDER_BUSY 4419
// Pad dialog list items, formatted with the number from 1
#define IDS_PAD_ITEM 4016
#define IDS_PAD_BUTTON_ITEM 4017
// Keyboard dialog label formats, formatted with the key name: left, right, up, down, A to D
#define IDS_KEY_ROW_LEFT 4024
#define IDS_KEY_ROW_RIGHT 4025
#define IDS_KEY_ROW_UP 4026
#define IDS_KEY_ROW_DOWN 4027
#define IDS_KEY_ROW_A 4028
#define IDS_KEY_ROW_B 4029
#define IDS_KEY_ROW_C 4030
#define IDS_KEY_ROW_D 4031
// Keyboard dialog: the lines under the groups (the mark's meaning, keys held together,
// keys being tried), and the tip of a marked row, which names the
// other rows (each "on keyboard 1" or "on keyboard 2", joined by the separator) by their
// actions: left, right, up, down, A to D
#define IDS_KEY_LEGEND 4100
#define IDS_KEY_GHOSTING 4101
#define IDS_KEY_CLASH_TIP 4102
#define IDS_KEY_CLASH_SEPARATOR 4103
#define IDS_KEY_CLASH_ON_KEYBOARD1 4104
#define IDS_KEY_CLASH_ON_KEYBOARD2 4105
#define IDS_KEY_TRYING 4106
#define IDS_KEY_ACTION_LEFT 4108
#define IDS_KEY_ACTION_RIGHT 4109
#define IDS_KEY_ACTION_UP 4110
#define IDS_KEY_ACTION_DOWN 4111
#define IDS_KEY_ACTION_A 4112
#define IDS_KEY_ACTION_B 4113
#define IDS_KEY_ACTION_C 4114
#define IDS_KEY_ACTION_D 4115
// Pad window: a list's clash mark, formatted with the other lists' letters, on one line
// and broken in two where one is too narrow; what the mark means; the live check's line:
// its hint, and a press named by button and pad (a button none of A to D has, one of
// another pad than the shown one, formatted with that one too, one held down)
#define IDS_PAD_MARK 4200
#define IDS_PAD_MARK_WRAPPED 4201
#define IDS_PAD_LEGEND 4202
#define IDS_PAD_NOTE_IDLE 4203
#define IDS_PAD_NOTE_UNSET 4204
#define IDS_PAD_NOTE_OTHER_PAD 4205
#define IDS_PAD_NOTE_HELD 4206
// Input-to-player window: list items, formatted with the player's number; the hint
#define IDS_PLAYER_ITEM 4210
#define IDS_ASSIGN_HINT 4211

// The main window's system menu item that switches between Japanese and English. System
// menu commands must stay below 0xF000 with the low four bits clear.
#define IDM_ENGLISH 0x0010

// Standard help command, routed to the application's default help handler
#ifndef ID_HELP
#define ID_HELP 57670
#endif

#endif
