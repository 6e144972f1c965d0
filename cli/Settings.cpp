/*
 * Holds the flag-field and pass-through tables that map names onto bits of the record's flag words
 * and extra words. It also holds the parsers and checks behind set and import. For set,
 * ParseAssignment splits NAME=VALUE, finds the setting and parses the value by group or by the
 * field's Rule into an Assignment, and Apply then writes it through the record's arrays or the
 * field's setter. For import, CheckImported validates each number against the field's Sense and
 * mask, and StoreImported then ORs the encoded bits into their word. NumberOf, TextOf and FlagText
 * read values back for show, get and export.
 */
#include "cli/Settings.h"

#include <cstdio>
#include <initializer_list>
#include <limits>

#include "cli/KeyNames.h"
#include "cli/TextCodec.h"

namespace qvcli {

namespace {

// ---- the flag fields ------------------------------------------------------------

// How a field's stored bits read as the number its setter speaks.
enum class Sense {
    Bit,         // the bit itself
    Inverted,    // DirectX: the bit forbids, the number allows
    Plain,       // the stored bits as a number
    PlusOne,     // stored as value minus 1 (SettingA, DeviceType)
    TextureCode, // the stored 0..3 stand for Direct3D format codes
};

// What set accepts for a field.
enum class Rule { Switch, Integer, Unsigned, Screenshot, TextureCode, DeviceCode };

using Getter = std::int32_t (CConfigData::*)() const;
using Setter = void (*)(CConfigData&, std::int64_t);

// Keeps the low 32 bits, so both 4294967295 and -1 become -1. This lets the whole range ParseWord
// accepts reach a setter that takes a signed 32-bit value.
std::int32_t AsInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Adapts a member setter that takes a 32-bit signed value to the common Setter signature, so each
// table row can hold a plain function pointer.
template <void (CConfigData::*Set)(std::int32_t)>
void CallSetter(CConfigData& record, std::int64_t value) {
    (record.*Set)(AsInt32(value));
}

// The setter takes an unsigned word, in which -1 would be a large number and
// store 99; a number below 20 stores 0, negative ones included.
void SetNumberSetting(CConfigData& record, std::int64_t value) {
    record.SetNumberSetting(value < 0 ? 0u : static_cast<std::uint32_t>(value));
}

// Ties a name to its bits, to how those bits read as a number (sense) and to what set accepts for
// it (rule). When a getter is present, FlagNumber uses it instead of decoding the bits.
struct FlagField {
    const char* name;
    CConfigData::FlagBits bits;
    Sense sense;
    Rule rule;
    Getter get; // null for the fields only the defaults set: read from the bits
    Setter set;
};

using C = CConfigData;
// A row's position is its Setting index and sets the order of the flag names in Settings(), and so
// in show and export.
const FlagField kFlagFields[] = {
    {"SmallScreen", C::kSmallScreenBits, Sense::Bit, Rule::Switch, &C::GetSmallScreen,
     &CallSetter<&C::SetSmallScreen>},
    {"FullScreen", C::kFullScreenBits, Sense::Bit, Rule::Switch, &C::GetFullScreen,
     &CallSetter<&C::SetFullScreen>},
    {"TextureFormat", C::kTextureFormatBits, Sense::TextureCode, Rule::TextureCode, nullptr,
     &CallSetter<&C::SetTextureFormat>},
    {"DeviceType", C::kDeviceTypeBits, Sense::PlusOne, Rule::DeviceCode, nullptr,
     &CallSetter<&C::SetDeviceType>},
    {"Option6", C::kOption6Bits, Sense::Bit, Rule::Switch, nullptr, &CallSetter<&C::SetOption6>},
    {"NoAlphaTest", C::kNoAlphaTestBits, Sense::Bit, Rule::Switch, &C::GetNoAlphaTest,
     &CallSetter<&C::SetNoAlphaTest>},
    {"DebugMode", C::kDebugModeBits, Sense::Bit, Rule::Switch, &C::GetDebugMode,
     &CallSetter<&C::SetDebugMode>},
    {"ShowSearchResults", C::kShowSearchResultsBits, Sense::Bit, Rule::Switch,
     &C::GetShowSearchResults, &CallSetter<&C::SetShowSearchResults>},
    {"PlayOpening", C::kPlayOpeningBits, Sense::Bit, Rule::Switch, &C::GetPlayOpening,
     &CallSetter<&C::SetPlayOpening>},
    {"NumberSetting", C::kNumberSettingBits, Sense::Plain, Rule::Unsigned, nullptr,
     &SetNumberSetting},
    {"SettingA", C::kSettingABits, Sense::PlusOne, Rule::Integer, nullptr,
     &CallSetter<&C::SetSettingA>},
    {"SettingB", C::kSettingBBits, Sense::Plain, Rule::Integer, nullptr,
     &CallSetter<&C::SetSettingB>},
    {"SettingC", C::kSettingCBits, Sense::Plain, Rule::Integer, nullptr,
     &CallSetter<&C::SetSettingC>},
    {"PointLimitBreak", C::kPointLimitBreakBits, Sense::Bit, Rule::Switch, &C::GetPointLimitBreak,
     &CallSetter<&C::SetPointLimitBreak>},
    {"UseDirectInput", C::kNoDirectInputBits, Sense::Inverted, Rule::Switch, &C::GetUseDirectInput,
     &CallSetter<&C::SetUseDirectInput>},
    {"UseDirectSound", C::kNoDirectSoundBits, Sense::Inverted, Rule::Switch, &C::GetUseDirectSound,
     &CallSetter<&C::SetUseDirectSound>},
    {"UseDirectShow", C::kNoDirectShowBits, Sense::Inverted, Rule::Switch, &C::GetUseDirectShow,
     &CallSetter<&C::SetUseDirectShow>},
    {"LogOutput", C::kLogOutputBits, Sense::Bit, Rule::Switch, &C::GetLogOutput,
     &CallSetter<&C::SetLogOutput>},
    {"IgnoreErrors", C::kIgnoreErrorsBits, Sense::Bit, Rule::Switch, &C::GetIgnoreErrors,
     &CallSetter<&C::SetIgnoreErrors>},
    {"ScreenshotFormat", C::kScreenshotFormatBits, Sense::Plain, Rule::Screenshot,
     &C::GetScreenshotFormat, &CallSetter<&C::SetScreenshotFormat>},
    {"LogInfo", C::kLogInfoBits, Sense::Bit, Rule::Switch, &C::GetLogInfo,
     &CallSetter<&C::SetLogInfo>},
    {"LogDebug", C::kLogDebugBits, Sense::Bit, Rule::Switch, &C::GetLogDebug,
     &CallSetter<&C::SetLogDebug>},
    {"LogWarning", C::kLogWarningBits, Sense::Bit, Rule::Switch, &C::GetLogWarning,
     &CallSetter<&C::SetLogWarning>},
};
// The count is derived from the array, so adding a row extends every loop over the flag fields.
constexpr int kFlagFieldCount = static_cast<int>(sizeof kFlagFields / sizeof kFlagFields[0]);

// Stored texture bits 0..3 and the Direct3D format codes SetTextureFormat maps to them.
struct TextureFormat {
    std::int64_t code;
    const char* name;
};
// The index is the stored value. Stored 3 reads as 21 (A8R8G8B8), and Encode turns 21 back into 3.
const TextureFormat kTextureFormats[4] = {
    {25, "A1R5G5B5"}, {26, "A4R4G4B4"}, {29, "A8R3G3B2"}, {21, "A8R8G8B8"}};
// A null entry marks a stored value with no name. ParseNamedOrNumber skips it, and FlagText prints
// a fallback note instead.
const char* const kDeviceTypes[4] = {"HAL", "REF", "SW", nullptr};         // by stored bits
const char* const kScreenshotFormats[4] = {"JPEG", "PNG", "BMP", nullptr}; // by stored bits

// ---- the pass-through words -----------------------------------------------------

struct PassThrough {
    const char* name;
    int word; // 1, 2: bits of a flag word; 3..5: extra1..extra3
    std::uint32_t mask;
};
// Word numbers follow WordOf. The extra words pass whole under an all-ones mask, while a flag word
// passes only the bits of its mask.
const PassThrough kPassThrough[] = {
    {"flags1.passthrough", 1, CConfigData::kFlags1PassThrough},
    {"flags2.passthrough", 2, CConfigData::kFlags2PassThrough},
    {"extra1", 3, 0xFFFFFFFFu},
    {"extra2", 4, 0xFFFFFFFFu},
    {"extra3", 5, 0xFFFFFFFFu},
};

// One of the five words of config2.dat's settings block, by number.
template <typename Record> decltype(auto) WordOf(Record& record, int word) {
    // Returning a parenthesised member through decltype(auto) yields a reference, so callers can
    // OR bits straight into the record. A const record yields a const reference. Any number other
    // than 1 to 4 selects extra3.
    switch (word) {
    case 1:
        return (record.flags1);
    case 2:
        return (record.flags2);
    case 3:
        return (record.extra1);
    case 4:
        return (record.extra2);
    default:
        return (record.extra3);
    }
}

// ---- names ----------------------------------------------------------------------

const char* const kActions[8] = {"up", "down", "left", "right", "A", "B", "C", "D"};
const char* const kPadButtons[4] = {"A", "B", "C", "D"};
const char* const kInputs[8] = {"keyboard1", "keyboard2", "pad1", "pad2",
                                "pad3",      "pad4",      "pad5", "pad6"};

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
    for (int i = 0; i < 5; ++i)
        all.push_back({kPassThrough[i].name, Group::PassThrough, i});
    all.push_back({"flags1", Group::Word, 1});
    all.push_back({"flags2", Group::Word, 2});
    return all;
}

// Only A to Z change, so bytes of UTF-8 text pass through unchanged.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Strips `prefix` (ASCII case ignored) from the front of `text` when it is there.
bool StripPrefix(std::string& text, const std::string& prefix) {
    // Compares the first prefix.size() bytes, so a multi-byte prefix such as ボタン matches byte for
    // byte. On a mismatch, text is left unchanged.
    if (text.size() < prefix.size() ||
        !SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix))
        return false;
    text.erase(0, prefix.size());
    return true;
}

// ---- numbers --------------------------------------------------------------------

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();

// A digit's value in `base` (10 or 16), or -1.
int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = AsciiLower(c);
    if (base == 16 && lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// A whole number as written: decimal or 0x hexadecimal, optionally signed, nothing
// around it, however many digits.
struct WholeNumberText {
    bool negative = false;
    int base = 10;
    std::string digits;
};

// Takes an optional sign first, then treats "0x" as hexadecimal only when at least one character
// follows it. So "0x" alone stays decimal and fails on the x, while "-0x1A" is negative with
// digits "1A". Empty text or a lone sign fails.
bool SplitWholeNumber(const std::string& text, WholeNumberText& parts) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        parts.negative = text[pos++] == '-';
    if (text.size() - pos > 2 && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        parts.base = 16;
        pos += 2;
    }
    if (pos == text.size())
        return false;
    parts.digits = text.substr(pos);
    for (char c : parts.digits)
        if (DigitValue(c, parts.base) < 0)
            return false;
    return true;
}

// Leading zeros count toward the 12 digits. The magnitude is built first and the sign applied
// last, so "-0x10" gives -16.
bool ParseInteger(const std::string& text, std::int64_t& value) {
    WholeNumberText parts;
    if (!SplitWholeNumber(text, parts) ||
        parts.digits.size() > 12) // 12 digits: far beyond 32 bits, no overflow
        return false;
    std::int64_t magnitude = 0;
    for (char c : parts.digits)
        magnitude = magnitude * parts.base + DigitValue(c, parts.base);
    value = parts.negative ? -magnitude : magnitude;
    return true;
}

// Written as a whole number, however large: a value that fails to parse is then
// out of range rather than malformed.
bool IsWholeNumber(const std::string& text) {
    WholeNumberText parts;
    return SplitWholeNumber(text, parts);
}

// Any value a 32-bit word can take, signed or unsigned.
bool ParseWord(const std::string& text, std::int64_t& value) {
    // Accepts -2147483648 to 4294967295, so -1 and 0xFFFFFFFF both pass, and AsInt32 later turns
    // both into the same stored bits.
    return ParseInteger(text, value) && value >= kInt32Min && value <= kUint32Max;
}

std::string Hex(std::uint32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

std::string Text(std::int64_t value) {
    return std::to_string(value);
}

// ---- flag numbers ---------------------------------------------------------------

std::int64_t Decode(const FlagField& field, std::uint32_t raw) {
    // Inverted reads a stored 1 as 0, and PlusOne reads a stored 0 as 1. TextureCode uses only the
    // low 2 bits, so stored 2 reads as 29.
    switch (field.sense) {
    case Sense::Inverted:
        return 1 - static_cast<std::int64_t>(raw);
    case Sense::PlusOne:
        return static_cast<std::int64_t>(raw) + 1;
    case Sense::TextureCode:
        return kTextureFormats[raw & 3].code;
    case Sense::Bit:
    case Sense::Plain:
        break;
    }
    return raw;
}

// The stored bits for an imported number; -1 when the field cannot hold it.
std::int64_t Encode(const FlagField& field, std::int64_t number) {
    // Reverses Decode: DeviceType 3 becomes 2, UseDirectSound 1 becomes 0, and TextureFormat 26
    // becomes 1, while a code outside the table stays -1. Any result that is negative or above the
    // field's mask also becomes -1.
    std::int64_t raw = number;
    switch (field.sense) {
    case Sense::Inverted:
        raw = 1 - number;
        break;
    case Sense::PlusOne:
        raw = number - 1;
        break;
    case Sense::TextureCode:
        raw = -1;
        for (int i = 0; i < 4; ++i) {
            if (kTextureFormats[i].code == number)
                raw = i;
        }
        break;
    case Sense::Bit:
    case Sense::Plain:
        break;
    }
    return (raw >= 0 && raw <= field.bits.mask) ? raw : -1;
}

// The range that CheckImported reports, stated in the numbers Encode accepts. PlusOne shifts the
// mask range up by one.
std::string RangeOf(const FlagField& field) {
    switch (field.sense) {
    case Sense::TextureCode:
        return "21, 25, 26 or 29";
    case Sense::PlusOne:
        return "1 to " + Text(field.bits.mask + 1);
    case Sense::Bit:
    case Sense::Inverted:
    case Sense::Plain:
        break;
    }
    return "0 to " + Text(field.bits.mask);
}

// Fields with a getter read through the record's own logic. The rest decode their stored bits with
// the field's sense.
std::int64_t FlagNumber(const CConfigData& record, const FlagField& field) {
    if (field.get)
        return (record.*field.get)();
    return Decode(field, record.GetBits(field.bits));
}

// The stored bits choose the note for texture, device and screenshot fields, so DeviceType with
// stored 0 prints "1 (HAL)". Switch and number fields print the number alone.
std::string FlagText(const CConfigData& record, const FlagField& field) {
    const std::int64_t number = FlagNumber(record, field);
    const std::uint32_t raw = record.GetBits(field.bits);
    std::string text = Text(number);
    const char* note = nullptr;
    switch (field.rule) {
    case Rule::TextureCode:
        note = kTextureFormats[raw].name;
        break;
    case Rule::DeviceCode:
        note = kDeviceTypes[raw] ? kDeviceTypes[raw] : "no device type";
        break;
    case Rule::Screenshot:
        note = kScreenshotFormats[raw] ? kScreenshotFormats[raw] : "no format";
        break;
    default:
        break;
    }
    if (note)
        text += std::string(" (") + note + ")";
    return text;
}

// ---- set values -----------------------------------------------------------------

bool ParseSwitch(const std::string& text, std::int64_t& value) {
    // The words are tried first with ASCII case ignored, then any 32-bit number through ParseWord,
    // so "2" is accepted as it is.
    static const char* const kOn[] = {"on", "true", "yes"};
    static const char* const kOff[] = {"off", "false", "no"};
    for (const char* word : kOn) {
        if (SameIgnoringAsciiCase(text, word)) {
            value = 1;
            return true;
        }
    }
    for (const char* word : kOff) {
        if (SameIgnoringAsciiCase(text, word)) {
            value = 0;
            return true;
        }
    }
    return ParseWord(text, value);
}

// A name from `names` (index = stored bits) or a number.
bool ParseNamedOrNumber(const std::string& text, const char* const* names, int count,
                        std::int64_t& value) {
    // The matching index becomes the value, so "png" gives 1 and needs no further encoding.
    for (int i = 0; i < count; ++i) {
        if (names[i] && SameIgnoringAsciiCase(text, names[i])) {
            value = i;
            return true;
        }
    }
    return ParseWord(text, value);
}

// Each case fills expected before parsing, so ParseAssignment's error text is always complete,
// even when the parse fails.
bool ParseFlagValue(const FlagField& field, const std::string& text, std::int64_t& value,
                    std::string& expected) {
    switch (field.rule) {
    case Rule::Switch:
        expected = "0 or 1, on or off, true or false, yes or no (any other number counts as 1)";
        return ParseSwitch(text, value);
    case Rule::Integer:
        expected = "a 32-bit number";
        return ParseWord(text, value);
    case Rule::Unsigned:
        expected = "a 32-bit number (below 20 stores 0, above 99 stores 99)";
        return ParseWord(text, value);
    case Rule::Screenshot:
        expected = "JPEG, PNG, BMP or a number (its low 2 bits are kept)";
        return ParseNamedOrNumber(text, kScreenshotFormats, 4, value);
    case Rule::TextureCode: {
        expected =
            "a Direct3D format: A8R8G8B8 (21), A1R5G5B5 (25), A4R4G4B4 (26) or A8R3G3B2 (29)";
        std::string name = text;
        StripPrefix(name, "D3DFMT_");
        for (const TextureFormat& format : kTextureFormats) {
            if (SameIgnoringAsciiCase(name, format.name)) {
                value = format.code;
                return true;
            }
        }
        // Codes the setter does not know would change nothing: most likely a slip.
        if (!ParseInteger(text, value))
            return false;
        for (const TextureFormat& format : kTextureFormats) {
            if (format.code == value)
                return true;
        }
        return false;
    }
    case Rule::DeviceCode: {
        expected = "a Direct3D device type: HAL (1), REF (2) or SW (3)";
        std::string name = text;
        StripPrefix(name, "D3DDEVTYPE_");
        // Only the first three names are tried and the value is index plus 1, so "D3DDEVTYPE_REF"
        // gives 2.
        for (int i = 0; i < 3; ++i) {
            if (SameIgnoringAsciiCase(name, kDeviceTypes[i])) {
                value = i + 1;
                return true;
            }
        }
        return ParseInteger(text, value) && value >= 1 && value <= 3;
    }
    }
    return false;
}

bool ParseKey(const std::string& text, std::int64_t& value) {
    // Names first: "1" is the main keyboard's 1 key, not code 1 (a mouse button).
    if (auto code = KeyCodeByName(text)) {
        value = *code;
        return true;
    }
    // A number must lie from 1 to 255 (0x01 to 0xFF).
    return ParseInteger(text, value) && value >= 1 && value <= 0xFF;
}

// `text` is a number 1 to `last`, alone or after one of `prefixes` (the words of the
// window's lists in either language; a blank may follow an ASCII word: "Button 3").
bool ParseNumbered(std::string text, std::initializer_list<const char*> prefixes, int last,
                   std::int64_t& value) {
    // Only the first prefix that matches is stripped. A blank is dropped only after an ASCII
    // prefix, so "Button 3" becomes "3", while "ボタン 3" keeps its blank and fails to parse.
    for (const char* prefix : prefixes) {
        if (StripPrefix(text, prefix)) {
            if (!text.empty() && text[0] == ' ' && static_cast<unsigned char>(prefix[0]) < 0x80)
                text.erase(0, 1);
            break;
        }
    }
    return ParseInteger(text, value) && value >= 1 && value <= last;
}

} // namespace

// ---- the table --------------------------------------------------------------------

const std::vector<Setting>& Settings() {
    // Built on the first call and never changed afterwards, so pointers into it stay valid for the
    // rest of the run.
    static const std::vector<Setting> all = BuildSettings();
    return all;
}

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

// Pad and player entries add 1 to the stored value in 64 bits, and pass-through words keep only
// their mask bits.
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

// A pad number outside 1 to 12, or a player number outside 1 to 6, still prints, with a note that
// no such entry exists.
std::string TextOf(const CConfigData& record, const Setting& setting, Language language) {
    const std::int64_t number = NumberOf(record, setting);
    switch (setting.group) {
    case Group::LoadResult:
        return number == 1 ? "1 (loaded)" : Text(number) + " (load failed, defaults in use)";
    case Group::Key: {
        const auto code = static_cast<std::uint32_t>(number);
        return Hex(code, code <= 0xFF ? 2 : 8) + " " + KeyNameUtf8(code, language);
    }
    case Group::Pad:
        if (number >= 1 && number <= 12)
            return (language == Language::English ? "Button " : "ボタン") + Text(number);
        return Text(number) + " (no such button)";
    case Group::Player:
        if (number >= 1 && number <= 6)
            return "PLAYER" + Text(number);
        return Text(number) + " (no such player)";
    case Group::Flag:
        return FlagText(record, kFlagFields[setting.index]);
    case Group::PassThrough:
    case Group::Word:
        return Hex(static_cast<std::uint32_t>(number), 8);
    }
    return Text(number);
}

// Splits at the first '=', so the value may itself contain '='. Read-only groups are refused with
// their own message before any value is parsed, and assignment is written only on success.
bool ParseAssignment(const std::string& argument, Assignment& assignment, std::string& error) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        error = "'" + argument + "' is not NAME=VALUE";
        return false;
    }
    const std::string name = argument.substr(0, equals);
    const std::string text = argument.substr(equals + 1);
    const Setting* setting = FindSetting(name);
    if (!setting) {
        error = "unknown setting '" + name + "' ('quorvel-cfg show' lists every name)";
        return false;
    }
    switch (setting->group) {
    case Group::LoadResult:
        error = "'" + setting->name + "' is a load result, not a setting";
        return false;
    case Group::PassThrough:
        error = "'" + setting->name + "' is kept for the game as it is and cannot be set";
        return false;
    case Group::Word:
        error = "'" + setting->name + "' is a whole flag word: set its fields by name";
        return false;
    default:
        break;
    }
    std::int64_t value = 0;
    std::string expected;
    bool ok = false;
    switch (setting->group) {
    case Group::Key:
        expected = "a key name such as Z, F1, ← or 左Shift, or a code 1 to 255 (decimal or 0x hex)";
        ok = ParseKey(text, value);
        break;
    case Group::Pad:
        expected = "a pad button 1 to 12 (or ボタン1 to ボタン12, Button 1 to Button 12)";
        ok = ParseNumbered(text, {"ボタン", "Button"}, 12, value);
        break;
    case Group::Player:
        expected = "a player 1 to 6 (or PLAYER1 to PLAYER6)";
        ok = ParseNumbered(text, {"PLAYER"}, 6, value);
        break;
    case Group::Flag:
        ok = ParseFlagValue(kFlagFields[setting->index], text, value, expected);
        break;
    default:
        break;
    }
    // A whole number that is refused gets "out of range" added. For example, "pad.1.A=13" reports
    // "bad value '13' for pad.1.A: out of range, expected a pad button 1 to 12 …".
    if (!ok) {
        error = "bad value '" + text + "' for " + setting->name + ": " +
                (IsWholeNumber(text) ? "out of range, " : "") + "expected " + expected;
        return false;
    }
    assignment.setting = setting;
    assignment.value = value;
    return true;
}

// Values arrive here already checked by ParseAssignment. Pad button 12 stores 11, and a flag value
// goes through its field's setter.
void Apply(CConfigData& record, const Assignment& assignment) {
    const Setting& setting = *assignment.setting;
    switch (setting.group) {
    case Group::Key:
        record.KeyAssign[setting.index] = static_cast<std::uint32_t>(assignment.value);
        break;
    case Group::Pad:
        record.PadButtonAssign[setting.index] = AsInt32(assignment.value - 1);
        break;
    case Group::Player:
        record.PlayerAssign[setting.index] = AsInt32(assignment.value - 1);
        break;
    case Group::Flag:
        kFlagFields[setting.index].set(record, assignment.value);
        break;
    default:
        break;
    }
}

// The wording that CheckImported's error uses. For pad and player it is the range of a signed
// 32-bit word shifted up by one.
std::string ImportedRange(const Setting& setting) {
    switch (setting.group) {
    case Group::LoadResult:
        return "0 or 1";
    case Group::Key:
        return "0 to 4294967295";
    case Group::Pad:
    case Group::Player:
        return "-2147483647 to 2147483648"; // the stored word plus one
    case Group::Flag:
        return RangeOf(kFlagFields[setting.index]);
    case Group::PassThrough: {
        const PassThrough& pass = kPassThrough[setting.index];
        return pass.mask == 0xFFFFFFFFu ? "0 to 4294967295"
                                        : "a number with no bits outside " + Hex(pass.mask, 8);
    }
    case Group::Word:
        break;
    }
    return "nothing: not part of an export";
}

// StoreImported relies on this check, since it encodes flag values without testing for -1.
bool CheckImported(const Setting& setting, std::int64_t number, std::string& error) {
    bool ok = false;
    switch (setting.group) {
    case Group::LoadResult:
        ok = number == 0 || number == 1;
        break;
    case Group::Key:
        ok = number >= 0 && number <= kUint32Max;
        break;
    case Group::Pad:
    case Group::Player:
        // Number minus 1 must fit a signed 32-bit word, so the range runs from -2147483647 to
        // 2147483648.
        ok = number >= kInt32Min + 1 && number <= kInt32Max + 1;
        break;
    case Group::Flag:
        ok = Encode(kFlagFields[setting.index], number) >= 0;
        break;
    case Group::PassThrough: {
        const PassThrough& pass = kPassThrough[setting.index];
        ok = number >= 0 && number <= kUint32Max &&
             (static_cast<std::uint32_t>(number) & ~pass.mask) == 0;
        break;
    }
    case Group::Word:
        break;
    }
    if (!ok)
        error =
            "'" + setting.name + "' is " + Text(number) + ", expected " + ImportedRange(setting);
    return ok;
}

// Flag and pass-through values are ORed into their words, so those words must start with these
// bits zero. A flag field's encoded value is shifted to field.bits.shift first.
void StoreImported(CConfigData& record, const Setting& setting, std::int64_t number) {
    switch (setting.group) {
    case Group::Key:
        record.KeyAssign[setting.index] = static_cast<std::uint32_t>(number);
        break;
    case Group::Pad:
        record.PadButtonAssign[setting.index] = AsInt32(number - 1);
        break;
    case Group::Player:
        record.PlayerAssign[setting.index] = AsInt32(number - 1);
        break;
    case Group::Flag: {
        const FlagField& field = kFlagFields[setting.index];
        WordOf(record, field.bits.word) |= static_cast<std::uint32_t>(Encode(field, number))
                                           << field.bits.shift;
        break;
    }
    case Group::PassThrough:
        WordOf(record, kPassThrough[setting.index].word) |= static_cast<std::uint32_t>(number);
        break;
    case Group::LoadResult: // what a load gave, not what the files hold
    case Group::Word:
        break;
    }
}

// The text lists each setting name pattern with the values set accepts, matching the parsers
// above.
std::string ValueSyntaxHelp() {
    return "Names as 'show' lists them (ASCII case does not matter) and the values 'set' takes:\n"
           "  key.<1|2>.<up|down|left|right|A|B|C|D>  a key name as the settings window shows it,\n"
           "      in Japanese or English (Z, F1, Esc, スペース or Space, ← or Left, 左Shift or\n"
           "      Left Shift ...), or a code 1 to 255: decimal, or hex as 0x26.\n"
           "      A single digit is that digit's key: 1 is code 0x31; write code 1 to 9 as 0x01 to "
           "0x09.\n"
           "  pad.<1..6>.<A|B|C|D>     pad button 1 to 12 (or ボタン1 to ボタン12, Button 1 to "
           "Button 12)\n"
           "  player.<keyboard1|keyboard2|pad1..pad6>   player 1 to 6 (or PLAYER1 to PLAYER6)\n"
           "  SmallScreen FullScreen NoAlphaTest DebugMode ShowSearchResults PlayOpening\n"
           "  PointLimitBreak LogOutput IgnoreErrors LogInfo LogWarning LogDebug Option6\n"
           "      0 or 1 (also on/off, true/false, yes/no); any other number stores 1\n"
           "  UseDirectInput UseDirectSound UseDirectShow\n"
           "      1 lets the game use that DirectX component, 0 forbids it (as the window's "
           "boxes)\n"
           "  ScreenshotFormat   JPEG (0), PNG (1), BMP (2); a number keeps its low 2 bits\n"
           "  NumberSetting      0 or 20 to 99: a number below 20 (negative too) stores 0, above "
           "99 stores 99\n"
           "  SettingA           1 to 4; a number keeps (value - 1) & 3\n"
           "  SettingB SettingC  0 to 7; a number keeps its low 3 bits\n"
           "  TextureFormat      A8R8G8B8 (21), A1R5G5B5 (25), A4R4G4B4 (26), A8R3G3B2 (29)\n"
           "  DeviceType         HAL (1), REF (2), SW (3)\n"
           "  Read only: ConfigLoaded Config2Loaded flags1 flags2, and flags1.passthrough\n"
           "  flags2.passthrough extra1 extra2 extra3, which the game owns and the tool keeps.\n";
}

} // namespace qvcli
