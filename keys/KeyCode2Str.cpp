#include "keys/KeyCode2Str.h"

#include <cstdlib>
#include <cstring>

#include "keys/DebugOutput.h"

namespace {

const char kFiller[] = "?";
const char kFailureName[] = "エラー";

// Codes 0x08 to 0x39: editing and navigation keys, then the main keyboard's digits.
const char* const kNames08[] = {
    "Back Space", "Tab",     "?",         "?",       "Clear",     "Enter",  "?",      "?",
    "SHIFT",      "CONTROL", "Alt",       "PAUSE",   "Caps Lock", "かな",   "?",      "JUNJA",
    "FINAL",      "KANJI",   "?",         "Esc",     "変換",      "無変換", "ACCEPT", "モード変更",
    "スペース",   "Page Up", "Page Down", "End",     "Home",      "←",      "↑",      "→",
    "↓",          "Select",  "Print",     "Execute", "Print Scr", "Insert", "Delete", "Help",
    "0",          "1",       "2",         "3",       "4",         "5",      "6",      "7",
    "8",          "9",
};

// Codes 0x41 to 0x5F: letters, Windows keys, application key, sleep.
const char* const kNames41[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",     "L",     "M",      "N", "O",     "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "左Win", "右Win", "アプリ", "?", "SLEEP",
};

// Codes 0x60 to 0x87: numeric keypad, then F1 to F24.
const char* const kNames60[] = {
    "テンキー0",
    "テンキー1",
    "テンキー2",
    "テンキー3",
    "テンキー4",
    "テンキー5",
    "テンキー6",
    "テンキー7",
    "テンキー8",
    "テンキー9",
    "テンキー[ * ]",
    "テンキー[ + ]",
    "テンキー[Enter]",
    "テンキー[ - ]",
    "テンキー[ . ]",
    "テンキー[ / ]",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "F13",
    "F14",
    "F15",
    "F16",
    "F17",
    "F18",
    "F19",
    "F20",
    "F21",
    "F22",
    "F23",
    "F24",
};

// Codes 0x90 to 0x96: lock keys and OEM keys.
const char* const kNames90[] = {
    "Num Lock", "Scroll Lock", "OEM1", "OEM2", "OEM3", "OEM4", "OEM5",
};

// Codes 0xA0 to 0xA5: the left and right variants of Shift, Ctrl and Alt.
const char* const kNamesA0[] = {
    "左Shift", "右Shift", "左Ctrl", "右Ctrl", "左Alt", "右Alt",
};

// The same codes in English, for players who read no Japanese: the names as English
// keyboards and games write them, the arrows in words (not every Latin face has the
// arrow glyphs, and "Left: Left arrow" tells the action from the key).
const char kFailureNameEnglish[] = "Error";

// clang-format off: one row of the table per line, as in the Japanese tables
const char* const kNames08English[] = {
    "Backspace",
    "Tab",
    "?",
    "?",
    "Clear",
    "Enter",
    "?",
    "?",
    "Shift",
    "Ctrl",
    "Alt",
    "Pause",
    "Caps Lock",
    "Kana",
    "?",
    "Junja",
    "Final",
    "Kanji",
    "?",
    "Esc",
    "Convert",
    "Nonconvert",
    "Accept",
    "Mode Change",
    "Space",
    "Page Up",
    "Page Down",
    "End",
    "Home",
    "Left arrow",
    "Up arrow",
    "Right arrow",
    "Down arrow",
    "Select",
    "Print",
    "Execute",
    "Print Screen",
    "Insert",
    "Delete",
    "Help",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
};

const char* const kNames41English[] = {
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Left Windows",
    "Right Windows",
    "Menu",
    "?",
    "Sleep",
};
// clang-format on

const char* const kNames60English[] = {
    "Num 0", "Num 1", "Num 2",     "Num 3", "Num 4", "Num 5", "Num 6", "Num 7", "Num 8", "Num 9",
    "Num *", "Num +", "Num Enter", "Num -", "Num .", "Num /", "F1",    "F2",    "F3",    "F4",
    "F5",    "F6",    "F7",        "F8",    "F9",    "F10",   "F11",   "F12",   "F13",   "F14",
    "F15",   "F16",   "F17",       "F18",   "F19",   "F20",   "F21",   "F22",   "F23",   "F24",
};

const char* const kNamesA0English[] = {
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
};

template <typename T, std::size_t N> constexpr int CountOf(const T (&)[N]) {
    return static_cast<int>(N);
}

const CKeyCode2Str::Block kBlocks[] = {
    {0x08, kNames08, CountOf(kNames08), 58, "CKeyCode2Str : チェック失敗 at 0x39\n"},
    {0x41, kNames41, CountOf(kNames41), 96, "CKeyCode2Str : チェック失敗 at 0x5F\n"},
    {0x60, kNames60, CountOf(kNames60), 136, "CKeyCode2Str : チェック失敗 at 0x88\n"},
    {0x90, kNames90, CountOf(kNames90), 151, "CKeyCode2Str : チェック失敗 at 0x96\n"},
    {0xA0, kNamesA0, CountOf(kNamesA0), 166, "CKeyCode2Str : チェック失敗 at 0xA5\n"},
};

const CKeyCode2Str::Block kEnglishBlocks[] = {
    {0x08, kNames08English, CountOf(kNames08English), 58,
     "CKeyCode2Str (English) : check failed at 0x39\n"},
    {0x41, kNames41English, CountOf(kNames41English), 96,
     "CKeyCode2Str (English) : check failed at 0x5F\n"},
    {0x60, kNames60English, CountOf(kNames60English), 136,
     "CKeyCode2Str (English) : check failed at 0x88\n"},
    {0x90, kNames90, CountOf(kNames90), 151, "CKeyCode2Str (English) : check failed at 0x96\n"},
    {0xA0, kNamesA0English, CountOf(kNamesA0English), 166,
     "CKeyCode2Str (English) : check failed at 0xA5\n"},
};

} // namespace

CKeyCode2Str::CKeyCode2Str() {
    Build(m_names, kBlocks, CountOf(kBlocks));
    Build(m_englishNames, kEnglishBlocks, CountOf(kEnglishBlocks));
}

CKeyCode2Str::CKeyCode2Str(const Block* blocks, int blockCount) {
    Build(m_names, blocks, blockCount);
}

CKeyCode2Str::~CKeyCode2Str() {
    for (const std::vector<char*>* names : {&m_names, &m_englishNames}) {
        for (char* name : *names)
            std::free(name);
    }
}

const char* CKeyCode2Str::GetName(std::uint8_t code) const {
    return GetName(code, m_language);
}

const char* CKeyCode2Str::GetName(std::uint8_t code, Language language) const {
    const bool english = language == Language::English && !m_englishNames.empty();
    const std::vector<char*>& names = english ? m_englishNames : m_names;
    if (code < names.size())
        return names[code];
    return english ? kFailureNameEnglish : kFailureName;
}

bool CKeyCode2Str::HasName(std::uint8_t code) const {
    return code < m_names.size() && std::strcmp(m_names[code], kFiller) != 0;
}

void CKeyCode2Str::Build(std::vector<char*>& names, const Block* blocks, int blockCount) {
    for (int b = 0; b < blockCount; ++b) {
        const Block& block = blocks[b];
        // Fillers keep the index equal to the code across the gaps.
        FillTo(names, block.firstCode);
        for (int i = 0; i < block.nameCount; ++i)
            Append(names, block.names[i]);
        // A miscounted block would shift every later name: say so to the developer.
        if (static_cast<int>(names.size()) != block.checkpoint)
            WriteDebugLine(block.checkpointLine);
    }
}

void CKeyCode2Str::FillTo(std::vector<char*>& names, int count) {
    while (static_cast<int>(names.size()) < count)
        Append(names, kFiller);
}

void CKeyCode2Str::Append(std::vector<char*>& names, const char* name) {
    const std::size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy == nullptr)
        std::abort(); // a few hundred tiny blocks at start-up: nothing sensible to go on with
    std::memcpy(copy, name, size);
    names.push_back(copy);
}
