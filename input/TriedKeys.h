#pragma once
// The one rule of the windows where held keys light their rows: a key set to a row is
// being tried, not meant for the window. Its presses light the row and do nothing else,
// so Enter set to a row does not close the window, Space does not press the focused
// button, an arrow does not change a list, and F10 or Alt does not enter the window's menu.
// Tab, Escape and Alt+F4 keep their use whatever they are set to, so the window can always
// be walked and left; and a dropped list takes every key, as it would anywhere.

#include <windows.h>

#include <cstdint>

#include "config/ConfigData.h"

class CTriedKeys {
  public:
    using Keys = std::uint32_t[CConfigData::kKeyCount];

    // `keys`: the sixteen codes in KeyAssign's layout, read at each message, so the rule
    // follows a key the window has just changed.
    explicit CTriedKeys(const Keys& keys) : m_keys(&keys) {}

    // True for a key-down or key-up that the window must not see.
    bool Holds(const MSG& msg) const;
    // Whether `key` (a virtual-key code; its low eight bits name it) is set to a row; a
    // Shift, Ctrl or Alt without its side is set when either side's key is.
    bool IsSet(WPARAM key) const;

  private:
    const Keys* m_keys;
};
