#pragma once
// The table of settings: every setting of the record under one name, in the order of
// the files, its group, how its number is read from the record and how a change is
// applied to it.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "language/Language.h"

namespace qvcli {

enum class Group {
    LoadResult,  // ConfigLoaded, Config2Loaded: what the start-up load gave
    Key,         // KeyAssign
    Pad,         // PadButtonAssign
    Player,      // PlayerAssign
    Flag,        // a named field of flags1 or flags2
    PassThrough, // flags1 bit 27, flags2 bits 6 to 31, extra1 to extra3
    Word,        // flags1, flags2 as whole words: shown, never exported or set
};

struct Setting {
    std::string name;
    Group group;
    int index; // block entry, flag field or pass-through word, by group
};

// All settings, in the order of the files (blocks entry by entry, flag fields by bit).
const std::vector<Setting>& Settings();
// ASCII case does not matter: "fullscreen" finds FullScreen.
const Setting* FindSetting(const std::string& name);

bool IsSettable(const Setting& setting);
bool IsExported(const Setting& setting);

// The number export writes.
std::int64_t NumberOf(const CConfigData& record, const Setting& setting);
// What show and get print: the number with its meaning, UTF-8; key names and pad
// buttons in `language` ("ボタン3" or "Button 3").
std::string TextOf(const CConfigData& record, const Setting& setting,
                   Language language = Language::Japanese);

// A parsed `set` value, ready to go through the record's setters.
struct Assignment {
    const Setting* setting = nullptr;
    std::int64_t value = 0;
};

void Apply(CConfigData& record, const Assignment& assignment);

// A key, pad button or player entry stores `number` as it is (a pad button or a player
// stored as number minus 1); false for the other groups, which it leaves alone.
bool StoreEntry(CConfigData& record, const Setting& setting, std::int64_t number);

// "0x" and `digits` upper-case hex digits, as show prints codes and words.
std::string Hex(std::uint32_t value, int digits);

} // namespace qvcli
