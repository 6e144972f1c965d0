#pragma once
// Drop-down lists whose item index is the stored value. Items go in at explicit positions,
// so a template's sort style never reorders them ("ボタン10" stays after "ボタン9"); a value
// without an item shows as no selection (DDX_CBIndex).

#include "ui/Wnd.h"

// Inserts `text` (Shift-JIS) as item `index` of list `id` of `dialog`.
void InsertComboItem(CWnd* dialog, int id, int index, const char* text);

// What a list stores back: the chosen item, or, with nothing chosen, the value it could
// not show and the user left alone.
inline int ValueFromSelection(int selection, int storedValue) {
    return selection >= 0 ? selection : storedValue;
}
