#pragma once
// Drop-down lists whose item index is the stored value. Items go in at explicit positions,
// so a template's sort style never reorders them ("ボタン10" stays after "ボタン9"), and a
// value without an item shows as no selection.

#include "ui/Wnd.h"

// Inserts `text` (Shift-JIS) as item `index` of list `id` of `dialog`.
void InsertComboItem(CWnd* dialog, int id, int index, const char* text);

// The selection that shows `value` in a list of `itemCount` items: the value itself, or
// -1 (none). Set it explicitly: a list given an index past its end may keep its old
// selection instead of clearing it.
inline int SelectionForValue(int value, int itemCount) {
    return value >= 0 && value < itemCount ? value : -1;
}

// What a list stores back: the chosen item, or, with nothing chosen, the value it could
// not show and the user left alone.
inline int ValueFromSelection(int selection, int storedValue) {
    return selection >= 0 ? selection : storedValue;
}
