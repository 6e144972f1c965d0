#pragma once
// Every setting of the record under one name, as show, get, set, export and import
// use it: the sixteen keys (key.<keyboard>.<action>), the pad buttons
// (pad.<pad>.<button>), the players (player.<input>), the named flag fields, the
// bits and words passed through for the game, and the two load results.
//
// Each setting has a number in the sense of its setter (a key code, a pad button
// 1 to 12, a player 1 to 6, UseDirectSound 1 when DirectSound is allowed,
// SettingA 1 to 4, TextureFormat a Direct3D format code ...). export writes that
// number, import reads it back and stores it bit for bit; get and show print it
// with a readable note; set parses a value and goes through the record's setters.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "input/Language.h"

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

// "NAME=VALUE" to an assignment; on failure false and a one-line reason that
// names the culprit.
bool ParseAssignment(const std::string& argument, Assignment& assignment, std::string& error);
void Apply(CConfigData& record, const Assignment& assignment);

// import: checks `number` against what the setting can hold, then stores it
// bit for bit. Flag fields and pass-through bits are ORed into the flag words, so
// the caller starts from zero words.
bool CheckImported(const Setting& setting, std::int64_t number, std::string& error);
// The numbers import takes for `setting`, in words ("0 to 4294967295").
std::string ImportedRange(const Setting& setting);
void StoreImported(CConfigData& record, const Setting& setting, std::int64_t number);

// The values set accepts, for --help.
std::string ValueSyntaxHelp();

} // namespace qvcli
