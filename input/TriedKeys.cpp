#include "input/TriedKeys.h"

namespace {
bool IsDroppedList(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    return ::lstrcmpiW(name, L"ComboBox") == 0 && ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0);
}

// The key a message names for a row's code: messages name Shift, Ctrl and Alt without their
// side, where a row may hold the left or the right one.
WPARAM WithoutSide(WPARAM key) {
    switch (key & 0xFF) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return key & 0xFF;
    }
}

bool IsKeyMessage(UINT message) {
    // F10 and Alt, and any key while Alt is down, come as system keys; their key-up is what
    // starts the window's menu mode.
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}
} // namespace

bool CTriedKeys::IsSet(WPARAM key) const {
    for (std::uint32_t code : *m_keys) {
        if (WithoutSide(code) == WithoutSide(key))
            return true;
    }
    return false;
}

bool CTriedKeys::Holds(const MSG& msg) const {
    if (!IsKeyMessage(msg.message))
        return false;
    if (msg.wParam == VK_TAB || msg.wParam == VK_ESCAPE)
        return false;
    // Alt+F4 (bit 29: Alt is down) closes the window whatever F4 is set to.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && (msg.lParam & (1 << 29)) != 0)
        return false;
    return IsSet(msg.wParam) && !IsDroppedList(msg.hwnd);
}
