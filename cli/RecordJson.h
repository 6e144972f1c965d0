#pragma once
// export and import: the whole record as one flat JSON object, one member per
// setting name in the order of the files, each holding the setting's number (see
// SettingTable.h). Every bit of both files is in it, so an import of an export writes
// the same bytes back. The import side is in ImportJson.h.

#include <string>

#include "cli/ImportJson.h"
#include "config/ConfigData.h"
#include "language/Language.h"

namespace qvcli {

std::string ExportJson(const CConfigData& record);

// name -> the text show prints, for show --json.
std::string ShowJson(const CConfigData& record, Language language = Language::Japanese);

} // namespace qvcli
