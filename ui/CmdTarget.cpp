/*
 * Sends window messages to member handlers. It walks the message tables from the most derived
 * class's table through each Base() and takes the first entry whose message, code and id match. It
 * then calls that entry's handler through the union member chosen by its Call tag. OnCmdMsg uses
 * the same walk for commands by packing id and code into a WM_COMMAND wParam.
 */
#include "ui/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

bool MessageEntry::Matches(UINT msg, WPARAM wParam, LPARAM lParam) const {
    if (msg != message)
        return false;
    if (msg == WM_COMMAND) {
        const UINT notification = HIWORD(wParam);
        // kCommandCodes accepts notification 0 or 1. Any other code must match exactly, as
        // BN_CLICKED does.
        const bool codeMatches = code == kCommandCodes ? notification <= 1 : notification == code;
        return codeMatches && LOWORD(wParam) == id;
    }
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // A null lParam never matches, so a notify handler always gets a header.
        return header && header->code == code && header->idFrom == id;
    }
    // Other messages match on the message alone, and code and id are ignored.
    return true;
}

const MessageTable* CCmdTarget::GetMessageTable() const {
    // This empty table with a null base ends every chain.
    static const MessageTable table(nullptr);
    return &table;
}

bool CCmdTarget::DispatchMessageTable(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageTable* table = GetMessageTable(); table; table = table->Base()) {
        for (const MessageEntry& entry : *table) {
            if (entry.Matches(message, wParam, lParam)) {
                *result = Invoke(entry, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
    LRESULT ignored = 0;
    return DispatchMessageTable(WM_COMMAND, MAKEWPARAM(id, code), 0, &ignored);
}

LRESULT CCmdTarget::Invoke(const MessageEntry& entry, WPARAM wParam, LPARAM lParam) {
    switch (entry.call) {
    case MessageEntry::Call::Void:
        (this->*entry.onVoid)();
        return 0;
    case MessageEntry::Call::Notify: {
        LRESULT result = 0;
        (this->*entry.onNotify)(reinterpret_cast<NMHDR*>(lParam), &result);
        return result;
    }
    case MessageEntry::Call::Key:
        (this->*entry.onKey)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case MessageEntry::Call::Cursor:
        return reinterpret_cast<LRESULT>((this->*entry.onCursor)());
    case MessageEntry::Call::Raw:
        return (this->*entry.onRaw)(wParam, lParam);
    }
    return 0;
}
