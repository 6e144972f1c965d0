#pragma once
// Which of the sixteen keyboard assignments share a physical key with another one. One key
// on two actions leaves one of them useless in a match, and since the two keyboards are
// one physical keyboard, one key on both moves both players. The key window marks such
// rows; nothing here refuses or changes a key, as a player may mean it.
//
// Portable: given the codes, in KeyAssign's layout (entry = 2 x action + keyboard).

#include <cstdint>

class CKeyClashes {
  public:
    static constexpr int kEntryCount = 16;
    // Bit e stands for entry e.
    using Entries = std::uint16_t;

    explicit CKeyClashes(const std::uint32_t (&keys)[kEntryCount]);

    // The other entries that one press of entry's key presses too; 0 when none.
    Entries OthersOf(int entry) const { return m_others[entry]; }
    bool Clashes(int entry) const { return m_others[entry] != 0; }
    bool Any() const;

    // Whether one physical key presses both codes: the same low byte (the byte that names
    // a key), or the generic Shift, Ctrl or Alt code beside the left or right one, which
    // the generic code also reports. A low byte of 0 is no key and clashes with nothing.
    static bool SameKey(std::uint32_t a, std::uint32_t b);

  private:
    Entries m_others[kEntryCount] = {};
};
