#pragma once
// export and import: the whole record as one flat JSON object, one member per
// setting name in the order of the files, each holding the setting's number (see
// Settings.h). Every bit of both files is in it, so an import of an export writes
// the same bytes back.

#include <string>

#include "config/ConfigData.h"
#include "input/Language.h"

namespace qvcli {

std::string ExportJson(const CConfigData& record);

// Fills an all-zero record (CConfigData::NoLoad) from `text`. Every setting must
// be there once and nothing else; the load results may be left out and are
// ignored. On failure false and a one-line reason naming the culprit (a member
// given twice is named too), the record half-filled. Never throws for any text.
bool ImportJson(const std::string& text, CConfigData& record, std::string& error);

// name -> the text show prints, for show --json.
std::string ShowJson(const CConfigData& record, Language language = Language::Japanese);

} // namespace qvcli
