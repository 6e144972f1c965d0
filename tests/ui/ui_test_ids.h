#pragma once
// Resource ids of the ui tests' own templates (ui_test.rc).

#define IDD_UI_FORM 200    // pop-up form: edit, check box, combo, static, push button
#define IDD_UI_PAGE 201    // child page: check box, edit
#define IDD_UI_HOST 202    // pop-up owner window with one push button
#define IDD_UI_MISSING 299 // no such template
#define IDI_UI_TEST 210    // solid blue 32x32 icon

#define IDC_FORM_EDIT 300
#define IDC_FORM_CHECK 301
#define IDC_FORM_COMBO 302
#define IDC_FORM_LABEL 303
#define IDC_FORM_OPEN 304
#define IDC_FORM_3STATE 305
#define IDC_PAGE_CHECK 311
#define IDC_PAGE_EDIT 312
#define IDC_HOST_BUTTON 321
#define IDD_UI_CLASSIC 203 // DIALOG (not DIALOGEX), ASCII texts only, an icon control
#define IDC_CLASSIC_TEXT 331
#define IDC_CLASSIC_ICON 332
#define IDD_UI_TITLED 204 // Japanese caption over ASCII texts
#define IDC_TITLED_TEXT 341
