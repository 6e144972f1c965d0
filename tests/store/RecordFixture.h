#pragma once
// Records for tests. A CConfigData touches no file by itself; tests that load or
// save one do it inside a GameDir.

#include <cstdint>
#include <cstring>

#include "config/ConfigData.h"
#include "tests/support/GameDir.h"

// Puts every field of `record` to the same byte pattern (0x00 or 0xFF) without
// touching the disk, so setters can be checked against all-zero and all-one words.
void FillRecord(CConfigData& record, std::uint8_t pattern);

// The 192 bytes of config.dat as the tool would write them from `record`.
Bytes ConfigBytes(const CConfigData& record);

// A config.dat whose entries are all distinct, recognisable values.
Bytes DistinctConfig();
