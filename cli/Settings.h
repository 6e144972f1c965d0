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
//
// The parts:
//   SettingTable.h  the names, their groups, reading a number and applying a change
//   FlagWords.h     the named fields of the flag words and the bits passed through
//   ValueGrammar.h  what set reads (NAME=VALUE) and its help
//   ImportRules.h   what import takes for each setting and how it stores it

#include "cli/ImportRules.h"
#include "cli/SettingTable.h"
#include "cli/ValueGrammar.h"
