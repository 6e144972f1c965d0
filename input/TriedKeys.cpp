#include "input/TriedKeys.h"

namespace {
bool IsDroppedList(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    return ::lstrcmpiW(name, L"ComboBox") == 0 && ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0);
}
} // namespace

bool CTriedKeys::IsSet(WPARAM key) const {
    for (std::uint32_t code : *m_keys) {
        if ((code & 0xFF) == (key & 0xFF))
            return true;
    }
    return false;
}

bool CTriedKeys::Holds(const MSG& msg) const {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)
        return false;
    if (msg.wParam == VK_TAB || msg.wParam == VK_ESCAPE)
        return false;
    return IsSet(msg.wParam) && !IsDroppedList(msg.hwnd);
}
