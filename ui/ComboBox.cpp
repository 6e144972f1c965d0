/*
 * Converts a Shift-JIS item to UTF-16 for CB_INSERTSTRING and places it at an explicit index.
 */
#include "ui/ComboBox.h"

#include <string>

#include "ui/TextCodec.h"

void InsertComboItem(CWnd* dialog, int id, int index, const char* text) {
    const std::wstring item = SjisToUtf16(text);
    dialog->SendDlgItemMessage(id, CB_INSERTSTRING, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(item.c_str()));
}
