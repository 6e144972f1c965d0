/*
 * Turns a NAME=VALUE argument into a setting and a 64-bit value. The name is looked up in the
 * settings table, and groups that cannot be set are refused. The value text then goes to the
 * parser for the setting's group; flags pick their parser by their field's rule. Numbers pass
 * through one splitter that takes an optional sign and decimal or 0x hexadecimal digits, then
 * through range checks fixed per group. Any failure leaves a one-line message quoting the text,
 * which calls a well-formed number out of range.
 */
#include "cli/ValueGrammar.h"

#include <initializer_list>

#include "cli/FlagWords.h"
#include "cli/KeyNames.h"
#include "text/AsciiCase.h"

namespace qvcli {

namespace {

// Strips `prefix` (ASCII case ignored) from the front of `text` when it is there.
bool StripPrefix(std::string& text, const std::string& prefix) {
    // Nothing is erased when the prefix does not match, so a caller can try several prefixes on
    // the same string.
    if (!StartsIgnoringAsciiCase(text, prefix))
        return false;
    text.erase(0, prefix.size());
    return true;
}

// ---- numbers --------------------------------------------------------------------

// A digit's value in `base` (10 or 16), or -1.
int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = AsciiLower(c);
    if (base == 16 && lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// A whole number as written: decimal or 0x hexadecimal, optionally signed, nothing
// around it, however many digits.
struct WholeNumberText {
    bool negative = false;
    int base = 10;
    std::string digits;
};

// A sign alone, an empty string or '0x' with no digit after it all fail. '0x' counts as
// hexadecimal only when at least one character follows, so a bare '0x' is read as decimal and
// rejected at the 'x'. Example: '-0x1F' gives negative, base 16, digits '1F'.
bool SplitWholeNumber(const std::string& text, WholeNumberText& parts) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        parts.negative = text[pos++] == '-';
    if (text.size() - pos > 2 && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        parts.base = 16;
        pos += 2;
    }
    if (pos == text.size())
        return false;
    parts.digits = text.substr(pos);
    for (char c : parts.digits)
        if (DigitValue(c, parts.base) < 0)
            return false;
    return true;
}

// Leading zeros count toward the digit cap, so thirteen characters of '0000000000001' fail.
// Example: '0x26' builds 2*16+6 = 38, and '-7' gives -7.
bool ParseInteger(const std::string& text, std::int64_t& value) {
    WholeNumberText parts;
    if (!SplitWholeNumber(text, parts) ||
        parts.digits.size() > 12) // 12 digits: far beyond 32 bits, no overflow
        return false;
    std::int64_t magnitude = 0;
    for (char c : parts.digits)
        magnitude = magnitude * parts.base + DigitValue(c, parts.base);
    value = parts.negative ? -magnitude : magnitude;
    return true;
}

// Written as a whole number, however large: a value that fails to parse is then
// out of range rather than malformed.
bool IsWholeNumber(const std::string& text) {
    WholeNumberText parts;
    return SplitWholeNumber(text, parts);
}

// Any value a 32-bit word can take, signed or unsigned.
bool ParseWord(const std::string& text, std::int64_t& value) {
    // The range spans both the signed and the unsigned reading of 32 bits, so -1 and 0xFFFFFFFF
    // both pass and are returned unchanged.
    return ParseInteger(text, value) && value >= kInt32Min && value <= kUint32Max;
}

// ---- values by group --------------------------------------------------------------

bool ParseSwitch(const std::string& text, std::int64_t& value) {
    // The words are tried first, ignoring ASCII case. A number is passed on as written, not
    // reduced to 0 or 1.
    static const char* const kOn[] = {"on", "true", "yes"};
    static const char* const kOff[] = {"off", "false", "no"};
    for (const char* word : kOn) {
        if (SameIgnoringAsciiCase(text, word)) {
            value = 1;
            return true;
        }
    }
    for (const char* word : kOff) {
        if (SameIgnoringAsciiCase(text, word)) {
            value = 0;
            return true;
        }
    }
    return ParseWord(text, value);
}

// A name from `names` (index = stored bits) or a number.
bool ParseNamedOrNumber(const std::string& text, const char* const* names, int count,
                        std::int64_t& value) {
    // Null entries in `names` are skipped, so an index without a name can only be given as a
    // number. A text that matches no name falls through to ParseWord, so '7' gives 7.
    for (int i = 0; i < count; ++i) {
        if (names[i] && SameIgnoringAsciiCase(text, names[i])) {
            value = i;
            return true;
        }
    }
    return ParseWord(text, value);
}

bool ParseFlagValue(const FlagField& field, const std::string& text, std::int64_t& value,
                    std::string& expected) {
    // Each rule fills `expected` before it parses, so the caller's error message can quote it
    // whatever the outcome.
    switch (field.rule) {
    case Rule::Switch:
        expected = "0 or 1, on or off, true or false, yes or no (any other number counts as 1)";
        return ParseSwitch(text, value);
    case Rule::Integer:
        expected = "a 32-bit number";
        return ParseWord(text, value);
    case Rule::Unsigned:
        expected = "a 32-bit number (below 20 stores 0, above 99 stores 99)";
        return ParseWord(text, value);
    case Rule::Screenshot:
        expected = "JPEG, PNG, BMP or a number (its low 2 bits are kept)";
        return ParseNamedOrNumber(text, kScreenshotFormats, 4, value);
    case Rule::TextureCode: {
        expected =
            "a Direct3D format: A8R8G8B8 (21), A1R5G5B5 (25), A4R4G4B4 (26) or A8R3G3B2 (29)";
        std::string name = text;
        // The prefix is optional, so 'D3DFMT_A8R8G8B8' and 'a8r8g8b8' find the same entry.
        StripPrefix(name, "D3DFMT_");
        for (const TextureFormat& format : kTextureFormats) {
            if (SameIgnoringAsciiCase(name, format.name)) {
                value = format.code;
                return true;
            }
        }
        // Codes the setter does not know would change nothing: most likely a slip.
        if (!ParseInteger(text, value))
            return false;
        for (const TextureFormat& format : kTextureFormats) {
            if (format.code == value)
                return true;
        }
        return false;
    }
    case Rule::DeviceCode: {
        expected = "a Direct3D device type: HAL (1), REF (2) or SW (3)";
        std::string name = text;
        StripPrefix(name, "D3DDEVTYPE_");
        // Entry i of kDeviceTypes stands for code i + 1, so the third name gives 3.
        for (int i = 0; i < 3; ++i) {
            if (SameIgnoringAsciiCase(name, kDeviceTypes[i])) {
                value = i + 1;
                return true;
            }
        }
        // A number must be 1 to 3 and is read from the unstripped text, so 'D3DDEVTYPE_2' fails.
        return ParseInteger(text, value) && value >= 1 && value <= 3;
    }
    }
    return false;
}

bool ParseKey(const std::string& text, std::int64_t& value) {
    // Names first: "1" is the main keyboard's 1 key, not code 1 (a mouse button).
    if (auto code = KeyCodeByName(text)) {
        value = *code;
        return true;
    }
    // Codes outside 1 to 255 fail, so 0 and 256 are refused even though ParseInteger reads them.
    return ParseInteger(text, value) && value >= 1 && value <= 0xFF;
}

// `text` is a number 1 to `last`, alone or after one of `prefixes` (the words of the
// window's lists in either language; a blank may follow an ASCII word: "Button 3").
bool ParseNumbered(std::string text, std::initializer_list<const char*> prefixes, int last,
                   std::int64_t& value) {
    // Only the first matching prefix is stripped, and ASCII case is ignored, so 'player3' and
    // 'button 12' pass. The blank is dropped only after a prefix whose first byte is ASCII:
    // 'Button 3' gives 3, while 'ボタン 3' keeps its blank and fails.
    for (const char* prefix : prefixes) {
        if (StripPrefix(text, prefix)) {
            if (!text.empty() && text[0] == ' ' && static_cast<unsigned char>(prefix[0]) < 0x80)
                text.erase(0, 1);
            break;
        }
    }
    return ParseInteger(text, value) && value >= 1 && value <= last;
}

} // namespace

bool ParseAssignment(const std::string& argument, Assignment& assignment, std::string& error) {
    // The split is at the first '=', so any later '=' stays part of the value text.
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        error = "'" + argument + "' is not NAME=VALUE";
        return false;
    }
    const std::string name = argument.substr(0, equals);
    const std::string text = argument.substr(equals + 1);
    const Setting* setting = FindSetting(name);
    if (!setting) {
        error = "unknown setting '" + name + "' ('quorvel-cfg show' lists every name)";
        return false;
    }
    // Groups with no parser are refused before parsing, so their message explains why instead of
    // calling the value bad.
    switch (setting->group) {
    case Group::LoadResult:
        error = "'" + setting->name + "' is a load result, not a setting";
        return false;
    case Group::PassThrough:
        error = "'" + setting->name + "' is kept for the game as it is and cannot be set";
        return false;
    case Group::Word:
        error = "'" + setting->name + "' is a whole flag word: set its fields by name";
        return false;
    default:
        break;
    }
    std::int64_t value = 0;
    std::string expected;
    bool ok = false;
    switch (setting->group) {
    case Group::Key:
        expected = "a key name such as Z, F1, ← or 左Shift, or a code 1 to 255 (decimal or 0x hex)";
        ok = ParseKey(text, value);
        break;
    case Group::Pad:
        expected = "a pad button 1 to 12 (or ボタン1 to ボタン12, Button 1 to Button 12)";
        ok = ParseNumbered(text, {"ボタン", "Button"}, 12, value);
        break;
    case Group::Player:
        expected = "a player 1 to 6 (or PLAYER1 to PLAYER6)";
        ok = ParseNumbered(text, {"PLAYER"}, 6, value);
        break;
    case Group::Flag:
        // setting->index selects the entry in kFlagFields, and that field's rule both parses the
        // text and fills `expected`.
        ok = ParseFlagValue(kFlagFields[setting->index], text, value, expected);
        break;
    default:
        break;
    }
    // IsWholeNumber separates a bad form from a bad range. 'pad.1.A=13' is a well-formed number
    // above 12 and reads 'out of range, expected ...'; 'pad.1.A=x' gets only 'expected ...'. On
    // any failure the assignment is left untouched.
    if (!ok) {
        error = "bad value '" + text + "' for " + setting->name + ": " +
                (IsWholeNumber(text) ? "out of range, " : "") + "expected " + expected;
        return false;
    }
    assignment.setting = setting;
    assignment.value = value;
    return true;
}

// Describes what the parsers above accept. Nothing checks this text against them, so a change to a
// parser's rules needs a matching change here.
std::string ValueSyntaxHelp() {
    return "Names as 'show' lists them (ASCII case does not matter) and the values 'set' takes:\n"
           "  key.<1|2>.<up|down|left|right|A|B|C|D>  a key name as the settings window shows it,\n"
           "      in Japanese or English (Z, F1, Esc, スペース or Space, ← or Left, 左Shift or\n"
           "      Left Shift ...), or a code 1 to 255: decimal, or hex as 0x26.\n"
           "      A single digit is that digit's key: 1 is code 0x31; write code 1 to 9 as 0x01 to "
           "0x09.\n"
           "  pad.<1..6>.<A|B|C|D>     pad button 1 to 12 (or ボタン1 to ボタン12, Button 1 to "
           "Button 12)\n"
           "  player.<keyboard1|keyboard2|pad1..pad6>   player 1 to 6 (or PLAYER1 to PLAYER6)\n"
           "  SmallScreen FullScreen NoAlphaTest DebugMode ShowSearchResults PlayOpening\n"
           "  PointLimitBreak LogOutput IgnoreErrors LogInfo LogWarning LogDebug Option6\n"
           "      0 or 1 (also on/off, true/false, yes/no); any other number stores 1\n"
           "  UseDirectInput UseDirectSound UseDirectShow\n"
           "      1 lets the game use that DirectX component, 0 forbids it (as the window's "
           "boxes)\n"
           "  ScreenshotFormat   JPEG (0), PNG (1), BMP (2); a number keeps its low 2 bits\n"
           "  NumberSetting      0 or 20 to 99: a number below 20 (negative too) stores 0, above "
           "99 stores 99\n"
           "  SettingA           1 to 4; a number keeps (value - 1) & 3\n"
           "  SettingB SettingC  0 to 7; a number keeps its low 3 bits\n"
           "  TextureFormat      A8R8G8B8 (21), A1R5G5B5 (25), A4R4G4B4 (26), A8R3G3B2 (29)\n"
           "  DeviceType         HAL (1), REF (2), SW (3)\n"
           "  Read only: ConfigLoaded Config2Loaded flags1 flags2, and flags1.passthrough\n"
           "  flags2.passthrough extra1 extra2 extra3, which the game owns and the tool keeps.\n";
}

} // namespace qvcli
