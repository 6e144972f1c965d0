#include "cli/KeyNames.h"

#include <vector>

#include "keys/KeyCode2Str.h"
#include "text/AsciiCase.h"
#include "text/ShiftJis.h"

namespace qvcli {

namespace {

struct Utf8Table {
    // by code, 0 to 255: Japanese, English
    std::vector<std::string> names[2];
    Utf8Table() {
        const CKeyCode2Str table;
        for (Language language : {Language::Japanese, Language::English}) {
            std::vector<std::string>& byCode = names[Index(language)];
            byCode.reserve(256);
            for (int code = 0; code < 256; ++code)
                byCode.push_back(
                    SjisToUtf8(table.GetName(static_cast<std::uint8_t>(code), language)));
        }
    }
    static int Index(Language language) { return language == Language::English ? 1 : 0; }
};

// English names of earlier versions that the table no longer gives, still read so that
// scripts written with them go on working. The other former English names ("Back Space",
// "CONTROL", "Print Scr") are the Japanese table's, read as they always were.
constexpr struct {
    const char* name;
    std::uint8_t code;
} kFormerEnglishNames[] = {
    {"Left", 0x25},     {"Up", 0x26},        {"Right", 0x27}, {"Down", 0x28},
    {"Left Win", 0x5B}, {"Right Win", 0x5C}, {"Apps", 0x5D},
};

const Utf8Table& Table() {
    static const Utf8Table table;
    return table;
}

} // namespace

const std::string& KeyNameUtf8(std::uint32_t code, Language language) {
    return Table().names[Utf8Table::Index(language)][code & 0xFFu];
}

std::optional<std::uint8_t> KeyCodeByName(const std::string& name) {
    for (const std::vector<std::string>& names : Table().names) {
        const std::string& filler = names[0];
        const std::string& failure = names[255];
        if (name == filler || SameIgnoringAsciiCase(name, failure))
            return std::nullopt;
    }
    for (const std::vector<std::string>& names : Table().names) {
        for (int code = 0; code < CKeyCode2Str::kEntryCount; ++code) {
            if (SameIgnoringAsciiCase(names[code], name))
                return static_cast<std::uint8_t>(code);
        }
    }
    for (const auto& former : kFormerEnglishNames) {
        if (SameIgnoringAsciiCase(former.name, name))
            return former.code;
    }
    return std::nullopt;
}

} // namespace qvcli
