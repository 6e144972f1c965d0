#pragma once
// A set of the record's fields: keys, pad buttons and players by entry, flag fields by
// the bits they cover. The settings window keeps one of the fields the player acted on
// (a box clicked, a row of an input window changed, a reset), so that its close can
// tell what the player did from what merely differs.

#include <cstdint>

#include "config/ConfigData.h"

class CFieldSet {
  public:
    // An empty set.
    constexpr CFieldSet() = default;

    static constexpr CFieldSet Key(int entry) { return Of(&CFieldSet::m_keys, Bit(entry)); }
    static constexpr CFieldSet PadButton(int entry) {
        return Of(&CFieldSet::m_padButtons, Bit(entry));
    }
    static constexpr CFieldSet Player(int entry) { return Of(&CFieldSet::m_players, Bit(entry)); }
    static constexpr CFieldSet Flag(CConfigData::FlagBits field) {
        CFieldSet set;
        set.m_flags[field.word - 1] = field.mask << field.shift;
        return set;
    }

    // What each default operation sets: every entry of its block, every flag field (the
    // bits it passes through are no field).
    static constexpr CFieldSet AllKeys() {
        return Of(&CFieldSet::m_keys, Lowest(CConfigData::kKeyCount));
    }
    static constexpr CFieldSet AllPadButtons() {
        return Of(&CFieldSet::m_padButtons, Lowest(CConfigData::kPadEntryCount));
    }
    static constexpr CFieldSet AllPlayers() {
        return Of(&CFieldSet::m_players, Lowest(CConfigData::kPlayerCount));
    }
    static constexpr CFieldSet AllFlags() {
        CFieldSet set;
        for (const CConfigData::FlagBits field : CConfigData::kFlagFields)
            set.Add(Flag(field));
        return set;
    }
    // The main window's reset to defaults: every field of the record.
    static constexpr CFieldSet Everything() {
        return AllKeys().Add(AllPadButtons()).Add(AllPlayers()).Add(AllFlags());
    }

    constexpr CFieldSet& Add(const CFieldSet& other) {
        m_keys |= other.m_keys;
        m_padButtons |= other.m_padButtons;
        m_players |= other.m_players;
        m_flags[0] |= other.m_flags[0];
        m_flags[1] |= other.m_flags[1];
        return *this;
    }

    constexpr bool HasKey(int entry) const { return (m_keys & Bit(entry)) != 0; }
    constexpr bool HasPadButton(int entry) const { return (m_padButtons & Bit(entry)) != 0; }
    constexpr bool HasPlayer(int entry) const { return (m_players & Bit(entry)) != 0; }
    constexpr bool HasFlag(CConfigData::FlagBits field) const {
        const std::uint32_t bits = field.mask << field.shift;
        return (m_flags[field.word - 1] & bits) == bits;
    }
    constexpr bool Empty() const {
        return (m_keys | m_padButtons | m_players | m_flags[0] | m_flags[1]) == 0;
    }

    friend constexpr bool operator==(const CFieldSet& a, const CFieldSet& b) {
        return a.m_keys == b.m_keys && a.m_padButtons == b.m_padButtons &&
               a.m_players == b.m_players && a.m_flags[0] == b.m_flags[0] &&
               a.m_flags[1] == b.m_flags[1];
    }
    friend constexpr bool operator!=(const CFieldSet& a, const CFieldSet& b) { return !(a == b); }

  private:
    // A set of `entries` of one block.
    static constexpr CFieldSet Of(std::uint32_t CFieldSet::*block, std::uint32_t entries) {
        CFieldSet set;
        set.*block = entries;
        return set;
    }
    static constexpr std::uint32_t Bit(int entry) {
        return entry >= 0 && entry < 32 ? 1u << entry : 0u;
    }
    static constexpr std::uint32_t Lowest(int count) {
        return count >= 32 ? ~0u : (1u << count) - 1u;
    }

    std::uint32_t m_keys = 0;
    std::uint32_t m_padButtons = 0;
    std::uint32_t m_players = 0;
    std::uint32_t m_flags[2] = {0, 0}; // the acted fields' bits of flags1 and flags2
};
