/*
 * Finds which entries of a key table name the same key, counting a generic Shift, Ctrl or Alt code
 * as the same key as either of its sided codes. For each entry it records a mask of the entries it
 * clashes with.
 */
#include "keys/KeyClashes.h"

namespace {

// Virtual-key codes of the keys that have a generic code besides their own.
constexpr struct {
    std::uint8_t generic, left, right;
} kSidedKeys[] = {
    {0x10, 0xA0, 0xA1}, // Shift
    {0x11, 0xA2, 0xA3}, // Ctrl
    {0x12, 0xA4, 0xA5}, // Alt
};

bool GenericOf(std::uint8_t generic, std::uint8_t sided) {
    for (const auto& key : kSidedKeys) {
        if (key.generic == generic && (key.left == sided || key.right == sided))
            return true;
    }
    return false;
}

} // namespace

CKeyClashes::CKeyClashes(const std::uint32_t (&keys)[kEntryCount]) {
    for (int a = 0; a < kEntryCount; ++a) {
        // Each pair is visited once (b greater than a) and marked on both sides, so the masks are
        // symmetric.
        for (int b = a + 1; b < kEntryCount; ++b) {
            if (!SameKey(keys[a], keys[b]))
                continue;
            m_others[a] = static_cast<Entries>(m_others[a] | (1u << b));
            m_others[b] = static_cast<Entries>(m_others[b] | (1u << a));
        }
    }
}

bool CKeyClashes::Any() const {
    for (Entries others : m_others) {
        if (others != 0)
            return true;
    }
    return false;
}

bool CKeyClashes::SameKey(std::uint32_t a, std::uint32_t b) {
    const auto low = [](std::uint32_t code) { return static_cast<std::uint8_t>(code & 0xFF); };
    const std::uint8_t x = low(a), y = low(b);
    // A low byte of 0 never matches, so two entries that are both 0 do not count as a clash.
    if (x == 0 || y == 0)
        return false;
    // 0x10 against 0xA1 matches through GenericOf(0x10, 0xA1); 0xA0 against 0xA1 does not, since
    // neither is the generic code.
    return x == y || GenericOf(x, y) || GenericOf(y, x);
}
