/*
 * Builds, once, a table that gives each part of a CConfigData record one name, and reads and
 * writes the record through that table. Settings() lists the entries, and FindSetting picks one by
 * name with ASCII case ignored. NumberOf and TextOf turn an entry into the number that export
 * writes or the text that show prints. Apply and StoreEntry write a parsed value back. A Setting's
 * index means a different thing in each group: an array slot, a row of kFlagFields or
 * kPassThrough, or a word number for WordOf.
 */
#include "cli/SettingTable.h"

#include <cstdio>

#include "cli/FlagWords.h"
#include "cli/KeyNames.h"
#include "text/AsciiCase.h"

namespace qvcli {

namespace {

// Key entries alternate between the two key sets, so entry i is set i % 2 + 1 with action i / 2.
// For example, entry 5 is key.2.left (5 % 2 + 1 = 2, 5 / 2 = 2).
const char* const kActions[8] = {"up", "down", "left", "right", "A", "B", "C", "D"};
const char* const kPadButtons[4] = {"A", "B", "C", "D"};
const char* const kInputs[8] = {"keyboard1", "keyboard2", "pad1", "pad2",
                                "pad3",      "pad4",      "pad5", "pad6"};

// The table order is load results, keys, pads, players, flag fields, pass-through words, then the
// two whole words. Pad entry i is pad i % 6 + 1, button i / 6, so entry 7 is pad.2.B.
std::vector<Setting> BuildSettings() {
    std::vector<Setting> all;
    all.push_back({"ConfigLoaded", Group::LoadResult, 0});
    all.push_back({"Config2Loaded", Group::LoadResult, 1});
    for (int i = 0; i < CConfigData::kKeyCount; ++i)
        all.push_back({"key." + std::to_string(i % 2 + 1) + "." + kActions[i / 2], Group::Key, i});
    for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
        all.push_back(
            {"pad." + std::to_string(i % 6 + 1) + "." + kPadButtons[i / 6], Group::Pad, i});
    for (int i = 0; i < CConfigData::kPlayerCount; ++i)
        all.push_back({std::string("player.") + kInputs[i], Group::Player, i});
    for (int i = 0; i < kFlagFieldCount; ++i)
        all.push_back({kFlagFields[i].name, Group::Flag, i});
    for (int i = 0; i < kPassThroughCount; ++i)
        all.push_back({kPassThrough[i].name, Group::PassThrough, i});
    all.push_back({"flags1", Group::Word, 1});
    all.push_back({"flags2", Group::Word, 2});
    return all;
}

} // namespace

// The table is built on the first call and never changed afterwards, so the pointers FindSetting
// returns stay valid for the rest of the run.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> all = BuildSettings();
    return all;
}

// A linear scan that returns the first entry whose name matches with ASCII case ignored, or null
// when none matches.
const Setting* FindSetting(const std::string& name) {
    for (const Setting& setting : Settings()) {
        if (SameIgnoringAsciiCase(setting.name, name))
            return &setting;
    }
    return nullptr;
}

bool IsSettable(const Setting& setting) {
    switch (setting.group) {
    case Group::Key:
    case Group::Pad:
    case Group::Player:
    case Group::Flag:
        return true;
    default:
        return false;
    }
}

bool IsExported(const Setting& setting) {
    return setting.group != Group::Word;
}

// Pad and player entries are stored as number minus 1. Widening to 64 bits before adding 1 means a
// stored 2147483647 reads as 2147483648 instead of overflowing.
std::int64_t NumberOf(const CConfigData& record, const Setting& setting) {
    switch (setting.group) {
    case Group::LoadResult:
        return setting.index == 0 ? record.ConfigLoaded : record.Config2Loaded;
    case Group::Key:
        return record.KeyAssign[setting.index];
    case Group::Pad:
        return static_cast<std::int64_t>(record.PadButtonAssign[setting.index]) + 1;
    case Group::Player:
        return static_cast<std::int64_t>(record.PlayerAssign[setting.index]) + 1;
    case Group::Flag:
        return FlagNumber(record, kFlagFields[setting.index]);
    case Group::PassThrough: {
        const PassThrough& pass = kPassThrough[setting.index];
        return WordOf(record, pass.word) & pass.mask;
    }
    case Group::Word:
        return WordOf(record, setting.index);
    }
    return 0;
}

// A key code up to 0xFF prints with two digits and a larger one with eight, then the key's name.
// Any load result other than 1 counts as a failure.
std::string TextOf(const CConfigData& record, const Setting& setting, Language language) {
    const std::int64_t number = NumberOf(record, setting);
    const std::string decimal = std::to_string(number);
    switch (setting.group) {
    case Group::LoadResult:
        return number == 1 ? "1 (loaded)" : decimal + " (load failed, defaults in use)";
    case Group::Key: {
        const auto code = static_cast<std::uint32_t>(number);
        return Hex(code, code <= 0xFF ? 2 : 8) + " " + KeyNameUtf8(code, language);
    }
    case Group::Pad:
        if (number >= 1 && number <= 12)
            return (language == Language::English ? "Button " : "ボタン") + decimal;
        return decimal + " (no such button)";
    case Group::Player:
        if (number >= 1 && number <= 6)
            return "PLAYER" + decimal;
        return decimal + " (no such player)";
    case Group::Flag:
        return FlagText(record, kFlagFields[setting.index]);
    case Group::PassThrough:
    case Group::Word:
        return Hex(static_cast<std::uint32_t>(number), 8);
    }
    return decimal;
}

bool StoreEntry(CConfigData& record, const Setting& setting, std::int64_t number) {
    switch (setting.group) {
    case Group::Key:
        record.KeyAssign[setting.index] = static_cast<std::uint32_t>(number);
        return true;
    case Group::Pad:
        // A pad or player number of 1 stores 0. AsInt32 keeps the low 32 bits of the difference.
        record.PadButtonAssign[setting.index] = AsInt32(number - 1);
        return true;
    case Group::Player:
        record.PlayerAssign[setting.index] = AsInt32(number - 1);
        return true;
    default:
        return false;
    }
}

// Key, pad and player values go through StoreEntry. A flag value is written only when StoreEntry
// declines it, through the field's own setter. Load results, pass-through words and whole words
// are left unchanged.
void Apply(CConfigData& record, const Assignment& assignment) {
    const Setting& setting = *assignment.setting;
    if (!StoreEntry(record, setting, assignment.value) && setting.group == Group::Flag)
        kFlagFields[setting.index].set(record, assignment.value);
}

std::string Hex(std::uint32_t value, int digits) {
    char buffer[16];
    // The "*" takes the zero-padded width from digits. The 16-byte buffer holds "0x", eight digits
    // and the terminator.
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

} // namespace qvcli
