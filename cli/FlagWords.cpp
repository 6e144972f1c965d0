/*
 * Maps each named flag setting to a bit field of CConfigData, tagged with a sense and a rule. The
 * sense says how raw bits become the number the user sees; the rule picks the name shown beside
 * that number. FlagNumber reads a field through its getter when the table has one, and otherwise
 * decodes the bits. FlagText adds the format or device name, EncodeFlag turns a user's number back
 * into raw bits and refuses what the field's mask cannot hold, and FlagRange words the accepted
 * range for messages. A second table lists the words kept for the game as they are.
 */
#include "cli/FlagWords.h"

namespace qvcli {

namespace {

// Adapts each int32 setter to one signature taking int64, so every kFlagFields entry holds the
// same setter type. The value goes through AsInt32 first.
template <void (CConfigData::*Set)(std::int32_t)>
void CallSetter(CConfigData& record, std::int64_t value) {
    (record.*Set)(AsInt32(value));
}

// The setter takes an unsigned word, in which -1 would be a large number and
// store 99; a number below 20 stores 0, negative ones included.
void SetNumberSetting(CConfigData& record, std::int64_t value) {
    record.SetNumberSetting(value < 0 ? 0u : static_cast<std::uint32_t>(value));
}

// Raw bits to the shown number. Inverted turns 1 into 0 and 0 into 1, PlusOne turns 0 into 1, and
// TextureCode gives the code of entry raw & 3 in kTextureFormats. Bit and Plain show the bits as
// they are.
std::int64_t Decode(const FlagField& field, std::uint32_t raw) {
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

} // namespace

using C = CConfigData;
// Each entry holds the name, the field's bits, its sense, its rule, a getter (nullptr when
// FlagNumber must decode the bits itself) and the setter that a value goes through.
extern const FlagField kFlagFields[] = {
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
// Counted from the array, so an entry added above needs no count changed by hand.
extern const int kFlagFieldCount = static_cast<int>(sizeof kFlagFields / sizeof kFlagFields[0]);

extern const TextureFormat kTextureFormats[4] = {
    {25, "A1R5G5B5"}, {26, "A4R4G4B4"}, {29, "A8R3G3B2"}, {21, "A8R8G8B8"}};
// The nullptr in slot 3 marks a raw value with no name. FlagText prints "no device type" for it
// here, and "no format" for the same slot of kScreenshotFormats.
extern const char* const kDeviceTypes[4] = {"HAL", "REF", "SW", nullptr};
extern const char* const kScreenshotFormats[4] = {"JPEG", "PNG", "BMP", nullptr};

// Each entry names a word kept as it is, with a number and the mask of its kept bits; 0xFFFFFFFFu
// covers all 32 bits of the word.
extern const PassThrough kPassThrough[] = {
    {"flags1.passthrough", 1, CConfigData::kFlags1PassThrough},
    {"flags2.passthrough", 2, CConfigData::kFlags2PassThrough},
    {"extra1", 3, 0xFFFFFFFFu},
    {"extra2", 4, 0xFFFFFFFFu},
    {"extra3", 5, 0xFFFFFFFFu},
};
extern const int kPassThroughCount = static_cast<int>(sizeof kPassThrough / sizeof kPassThrough[0]);

// The getter takes precedence when present, so those fields show whatever CConfigData computes;
// the rest are decoded from the raw bits.
std::int64_t FlagNumber(const CConfigData& record, const FlagField& field) {
    if (field.get)
        return (record.*field.get)();
    return Decode(field, record.GetBits(field.bits));
}

std::string FlagText(const CConfigData& record, const FlagField& field) {
    const std::int64_t number = FlagNumber(record, field);
    // The note is looked up by the raw bits, not by the shown number: a DeviceType whose bits are
    // 0 shows "1 (HAL)".
    const std::uint32_t raw = record.GetBits(field.bits);
    std::string text = std::to_string(number);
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

// The inverse of Decode, returning -1 for any number the field cannot store. An Inverted field
// maps 1 to 0, and maps 2 to -1 because 1 - 2 is below zero. A PlusOne field with mask 3 takes 1
// to 4 as 0 to 3 and refuses 0 and 5. TextureFormat maps 26 to index 1 and 27 to -1.
std::int64_t EncodeFlag(const FlagField& field, std::int64_t number) {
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
        // Searches all four codes; a number that matches none leaves raw at -1.
        for (int i = 0; i < 4; ++i) {
            if (kTextureFormats[i].code == number)
                raw = i;
        }
        break;
    case Sense::Bit:
    case Sense::Plain:
        break;
    }
    // The mask check comes after the sense is undone, so each case above needs only its
    // arithmetic.
    return (raw >= 0 && raw <= field.bits.mask) ? raw : -1;
}

// Words the numbers that EncodeFlag accepts, for error messages. The +1 is done in 64 bits so that
// a full 32-bit mask cannot wrap around; a PlusOne field with mask 3 reads "1 to 4".
std::string FlagRange(const FlagField& field) {
    switch (field.sense) {
    case Sense::TextureCode:
        return "21, 25, 26 or 29";
    case Sense::PlusOne:
        return "1 to " + std::to_string(std::int64_t{field.bits.mask} + 1);
    case Sense::Bit:
    case Sense::Inverted:
    case Sense::Plain:
        break;
    }
    return "0 to " + std::to_string(field.bits.mask);
}

} // namespace qvcli
