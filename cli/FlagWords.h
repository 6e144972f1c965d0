#pragma once
// The two flag words of config2.dat's settings block as the command line names them:
// the named fields with the number each one's setter speaks, the bits passed through for
// the game, and the words themselves.

#include <cstdint>
#include <limits>
#include <string>

#include "config/ConfigData.h"

namespace qvcli {

// What a 32-bit word of the record can hold, signed or unsigned.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();

// A number's low 32 bits as the record's signed words store them.
inline std::int32_t AsInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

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

struct FlagField {
    using Getter = std::int32_t (CConfigData::*)() const;
    using Setter = void (*)(CConfigData&, std::int64_t);

    const char* name;
    CConfigData::FlagBits bits;
    Sense sense;
    Rule rule;
    Getter get; // null for the fields only the defaults set: read from the bits
    Setter set;
};

// The named fields, in the order of their bits in the files.
extern const FlagField kFlagFields[];
extern const int kFlagFieldCount;

// Stored texture bits 0..3 and the Direct3D format codes SetTextureFormat maps to them.
struct TextureFormat {
    std::int64_t code;
    const char* name;
};
extern const TextureFormat kTextureFormats[4];
extern const char* const kDeviceTypes[4];       // by stored bits
extern const char* const kScreenshotFormats[4]; // by stored bits

// The field's number as its setter speaks it.
std::int64_t FlagNumber(const CConfigData& record, const FlagField& field);
// The number with the name of what it stands for, where it stands for one.
std::string FlagText(const CConfigData& record, const FlagField& field);
// The stored bits for a field's number, bit for bit as an export gives it; -1 when the
// field cannot hold it.
std::int64_t EncodeFlag(const FlagField& field, std::int64_t number);
// The numbers EncodeFlag takes, in words.
std::string FlagRange(const FlagField& field);

// The bits of a flag word, or a whole extra word, that the game owns and the tool keeps.
struct PassThrough {
    const char* name;
    int word; // 1, 2: bits of a flag word; 3..5: extra1..extra3
    std::uint32_t mask;
};
extern const PassThrough kPassThrough[];
extern const int kPassThroughCount;

// One of the five words of config2.dat's settings block, by number.
template <typename Record> decltype(auto) WordOf(Record& record, int word) {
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

} // namespace qvcli
