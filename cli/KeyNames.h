#pragma once
// The key name table as the terminal sees it: the Shift-JIS names of the settings
// window, converted to UTF-8 once, looked up by code and by name.

#include <cstdint>
#include <optional>
#include <string>

namespace qvcli {

// The window's label for `code`: only the low 8 bits count, codes beyond the
// table give its failure name.
const std::string& KeyNameUtf8(std::uint32_t code);

// The code whose name is `name`, ASCII letters compared without case ("z" is Z,
// "esc" is Esc, "左shift" is 左Shift). The filler "?" and the failure name name
// no key.
std::optional<std::uint8_t> KeyCodeByName(const std::string& name);

}  // namespace qvcli
