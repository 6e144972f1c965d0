#pragma once
// import: the document export writes (RecordJson.h), read back into a record.

#include <string>

#include "config/ConfigData.h"

namespace qvcli {

// Fills an all-zero record (a CConfigData as built) from `text`. Every setting must
// be there once and nothing else; the load results may be left out and are
// ignored. On failure false and a one-line reason naming the culprit (a member
// given twice is named too), the record half-filled. Never throws for any text.
bool ImportJson(const std::string& text, CConfigData& record, std::string& error);

} // namespace qvcli
