#pragma once
// What import takes for each setting: the number export wrote, checked against what the
// setting can hold and stored bit for bit. Flag fields and pass-through bits are ORed
// into the flag words, so the caller starts from zero words.

#include <cstdint>
#include <string>

#include "cli/SettingTable.h"
#include "config/ConfigData.h"

namespace qvcli {

// Checks `number` against what the setting can hold; on failure false and a one-line
// reason that names the setting.
bool CheckImported(const Setting& setting, std::int64_t number, std::string& error);
// The numbers import takes for `setting`, in words ("0 to 4294967295").
std::string ImportedRange(const Setting& setting);
void StoreImported(CConfigData& record, const Setting& setting, std::int64_t number);

} // namespace qvcli
