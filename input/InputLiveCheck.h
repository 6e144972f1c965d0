#pragma once
// The input-to-player window's live check: which of the eight inputs (keyboard 1,
// keyboard 2, pads 1 to 6) a player is using right now, so that a player with several
// pads sees which one is pad 3. A keyboard is in use while a key of its set of eight is
// down; a pad while any of its buttons is. Portable: given the keys that are down and the
// pad readings rather than reading them itself.

#include <bitset>
#include <cstdint>

#include "config/ConfigData.h"
#include "input/PadPressReader.h"

class CInputLiveCheck {
  public:
    static constexpr int kInputCount = CConfigData::kPlayerCount;
    // Virtual-key codes are looked up by their low eight bits.
    using KeysDown = std::bitset<256>;

    // `keys`: KeyAssign's sixteen codes (entry action x 2 + keyboard).
    explicit CInputLiveCheck(const std::uint32_t (&keys)[CConfigData::kKeyCount]);

    // The inputs in use, bit i for PlayerAssign entry i.
    unsigned InUse(const KeysDown& down, const CPadPressReader::Readings& pads) const;
    // The keyboard (0 or 1) whose set holds `code`, or -1; the first when both hold it.
    int KeyboardOf(std::uint32_t code) const;

  private:
    std::uint8_t m_keys[CConfigData::kKeyCount] = {};
};
