#pragma once
// Names typed by a person or found on disk, compared as Windows compares them for
// ASCII: "z" is Z, "CONFIG.DAT" is config.dat. Only the letters A to Z fold; every
// other byte must be equal, so UTF-8 text compares right ("左shift" is 左Shift).
// Not for Shift-JIS bytes: their trail bytes can be ASCII letters.

#include <string_view>

char AsciiLower(char c);

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether `text` begins with `prefix`, ASCII case ignored.
bool StartsIgnoringAsciiCase(std::string_view text, std::string_view prefix);
