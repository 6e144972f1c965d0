/*
 * Each setting's group decides which numbers import accepts and how an accepted one lands in the
 * record. ImportJson calls CheckImported before StoreImported for every member, so stored numbers
 * are already within range.
 */
#include "cli/ImportRules.h"

#include "cli/FlagWords.h"

namespace qvcli {

std::string ImportedRange(const Setting& setting) {
    switch (setting.group) {
    case Group::LoadResult:
        return "0 or 1";
    case Group::Key:
        return "0 to 4294967295";
    case Group::Pad:
    case Group::Player:
        // Stored -2147483648 exports as -2147483647, and stored 2147483647 as 2147483648.
        return "-2147483647 to 2147483648"; // the stored word plus one
    case Group::Flag:
        return FlagRange(kFlagFields[setting.index]);
    case Group::PassThrough: {
        const PassThrough& pass = kPassThrough[setting.index];
        // A pass-through covering a whole word takes any 32-bit value; a partial one is described
        // by its mask.
        return pass.mask == 0xFFFFFFFFu ? "0 to 4294967295"
                                        : "a number with no bits outside " + Hex(pass.mask, 8);
    }
    case Group::Word:
        break;
    }
    return "nothing: not part of an export";
}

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
        // The bounds are int64 constants, so adding one cannot overflow.
        ok = number >= kInt32Min + 1 && number <= kInt32Max + 1;
        break;
    case Group::Flag:
        ok = EncodeFlag(kFlagFields[setting.index], number) >= 0;
        break;
    case Group::PassThrough: {
        const PassThrough& pass = kPassThrough[setting.index];
        // With a mask of 0x0000FF00, 0x100 passes, but 0x1 fails because bit 0 lies outside the
        // mask.
        ok = number >= 0 && number <= kUint32Max &&
             (static_cast<std::uint32_t>(number) & ~pass.mask) == 0;
        break;
    }
    case Group::Word:
        break;
    }
    if (!ok)
        error = "'" + setting.name + "' is " + std::to_string(number) + ", expected " +
                ImportedRange(setting);
    return ok;
}

void StoreImported(CConfigData& record, const Setting& setting, std::int64_t number) {
    // When StoreEntry reports true the setting is done; only the flag and pass-through groups fall
    // through to be ORed in.
    if (StoreEntry(record, setting, number))
        return;
    switch (setting.group) {
    case Group::Flag: {
        const FlagField& field = kFlagFields[setting.index];
        // The encoded bits are shifted to the field's place and ORed in, so the word must start at
        // zero and each field arrive once; ImportJson refuses duplicates.
        WordOf(record, field.bits.word) |= static_cast<std::uint32_t>(EncodeFlag(field, number))
                                           << field.bits.shift;
        break;
    }
    case Group::PassThrough:
        WordOf(record, kPassThrough[setting.index].word) |= static_cast<std::uint32_t>(number);
        break;
    default: // the load results are what a load gave, not what the files hold
        break;
    }
}

} // namespace qvcli
