/*
 * Turns the keys that are down and the pad readings into a bitmask of inputs in use: bits 0 and 1
 * for the keyboards, bits 2 to 7 for the pads. Each of the sixteen stored key codes belongs to
 * keyboard i % 2.
 */
#include "input/InputLiveCheck.h"

namespace {
constexpr int kKeyboards = 2;
} // namespace

CInputLiveCheck::CInputLiveCheck(const std::uint32_t (&keys)[CConfigData::kKeyCount]) {
    for (int i = 0; i < CConfigData::kKeyCount; ++i)
        m_keys[i] = static_cast<std::uint8_t>(keys[i] & 0xFF);
}

unsigned CInputLiveCheck::InUse(const KeysDown& down, const CPadPressReader::Readings& pads) const {
    unsigned inUse = 0;
    for (int i = 0; i < CConfigData::kKeyCount; ++i) {
        if (down.test(m_keys[i]))
            inUse |= 1u << (i % kKeyboards);
    }
    for (int pad = 0; pad < CPadPressReader::kPadCount; ++pad) {
        // Pad index 2 (pad 3) sets bit 4. A pad that is absent counts as idle whatever its buttons
        // say.
        if (pads[pad].present && pads[pad].buttons != 0)
            inUse |= 1u << (kKeyboards + pad);
    }
    return inUse;
}

int CInputLiveCheck::KeyboardOf(std::uint32_t code) const {
    for (int i = 0; i < CConfigData::kKeyCount; ++i) {
        if (m_keys[i] == (code & 0xFF))
            return i % kKeyboards;
    }
    return -1;
}
