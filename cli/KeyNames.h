#pragma once
// The key name table as the terminal sees it: the Shift-JIS names of the settings
// window, Japanese and English, converted to UTF-8 once, looked up by code and by name.

#include <cstdint>
#include <optional>
#include <string>

#include "language/Language.h"

namespace qvcli {

// The window's label for `code` in `language`: only the low 8 bits count, codes
// beyond the table give its failure name.
const std::string& KeyNameUtf8(std::uint32_t code, Language language = Language::Japanese);

// The code whose name is `name` in either language, ASCII letters compared without
// case ("z" is Z, "esc" is Esc, "左shift" is 左Shift, "left shift" too), and the English
// names of earlier versions ("Down" is Down arrow). The filler "?" and the failure names
// name no key.
std::optional<std::uint8_t> KeyCodeByName(const std::string& name);

} // namespace qvcli
