#pragma once
// Dialog data exchange: one DoDataExchange per dialog lists its member <-> control
// bindings; UpdateData runs it in one direction. With m_bSaveAndValidate TRUE the
// controls are read into the members, with FALSE the members are written to the controls.
// A control id that the dialog does not have leaves the member unchanged.

#include <windows.h>

#include "ui/String.h"

class CWnd;

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Check box: 1 checked, 0 not (an indeterminate box reads as 0); writing any nonzero value checks.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Drop-down list: 0-based selection index, -1 for none; an index without an item
// shows as no selection.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Any control's text, as Shift-JIS.
void DDX_Text(CDataExchange* pDX, int id, CString& text);
