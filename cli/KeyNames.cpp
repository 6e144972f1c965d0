#include "cli/KeyNames.h"

#include <vector>

#include "cli/TextCodec.h"
#include "input/KeyCode2Str.h"

namespace qvcli {

namespace {

struct Utf8Table {
    std::vector<std::string> names;  // by code, 0 to 255
    Utf8Table() {
        const CKeyCode2Str table;
        names.reserve(256);
        for (int code = 0; code < 256; ++code)
            names.push_back(ShiftJisToUtf8(table.GetName(static_cast<std::uint8_t>(code))));
    }
};

const Utf8Table& Table() {
    static const Utf8Table table;
    return table;
}

}  // namespace

const std::string& KeyNameUtf8(std::uint32_t code) { return Table().names[code & 0xFFu]; }

std::optional<std::uint8_t> KeyCodeByName(const std::string& name) {
    const auto& names = Table().names;
    const std::string& filler = names[0];
    const std::string& failure = names[255];
    if (name == filler || name == failure)
        return std::nullopt;
    for (int code = 0; code < CKeyCode2Str::kEntryCount; ++code) {
        if (SameIgnoringAsciiCase(names[code], name))
            return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

}  // namespace qvcli
