/*
 * Builds the record to write at close from what the files hold now. A part whose file did not load
 * is taken whole from the window's record. Otherwise each key, pad, player and named flag field
 * goes through Merged, comparing the value loaded at start, the window's value and the file's
 * current value.
 */
#include "config/ChangeMerge.h"

void CChangeMerge::Onto(CConfigData& files) const {
    if (files.ConfigLoaded == 0) {
        for (int i = 0; i < CConfigData::kKeyCount; ++i)
            files.KeyAssign[i] = m_shown.KeyAssign[i];
        for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
            files.PadButtonAssign[i] = m_shown.PadButtonAssign[i];
        for (int i = 0; i < CConfigData::kPlayerCount; ++i)
            files.PlayerAssign[i] = m_shown.PlayerAssign[i];
    } else {
        // Merged keeps the file's value only when someone else changed it and the player did not.
        // Example: loaded 0x26, shown 0x26, now 0x57 and not acted gives 0x57; the same with acted
        // gives 0x26.
        for (int i = 0; i < CConfigData::kKeyCount; ++i)
            files.KeyAssign[i] = Merged(m_acted.HasKey(i), m_loaded.KeyAssign[i],
                                        m_shown.KeyAssign[i], files.KeyAssign[i]);
        for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
            files.PadButtonAssign[i] = Merged(m_acted.HasPadButton(i), m_loaded.PadButtonAssign[i],
                                              m_shown.PadButtonAssign[i], files.PadButtonAssign[i]);
        for (int i = 0; i < CConfigData::kPlayerCount; ++i)
            files.PlayerAssign[i] = Merged(m_acted.HasPlayer(i), m_loaded.PlayerAssign[i],
                                           m_shown.PlayerAssign[i], files.PlayerAssign[i]);
    }

    // With config2.dat not loaded, the whole words, extras included, come from the window, and the
    // return skips the per-field merge.
    if (files.Config2Loaded == 0) {
        files.flags1 = m_shown.flags1;
        files.flags2 = m_shown.flags2;
        files.extra1 = m_shown.extra1;
        files.extra2 = m_shown.extra2;
        files.extra3 = m_shown.extra3;
        return;
    }
    // SetBits rewrites only the bits under each field's mask and shift, so other bits of flags1
    // and flags2 keep the values read from the files.
    for (const CConfigData::FlagBits field : CConfigData::kFlagFields)
        files.SetBits(field, Merged(m_acted.HasFlag(field), m_loaded.GetBits(field),
                                    m_shown.GetBits(field), files.GetBits(field)));
}
