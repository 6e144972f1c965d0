// One settings-window session without the window, for the history checker
// (tests/history/history_check.py): the same CWindowSession calls the window makes
// at start, at close and at exit, each when the checker says so on standard input,
// each answered with one line on standard output. The checker takes its times around
// these lines, so every phase waits for its command.
//
//   load                 LoadAtStart   -> loaded <ConfigLoaded> <Config2Loaded> <53 words> |
//   <notes> act <what> ...       the player's act on the record -> did ... close <pause ms>
//   SaveOnClose, pausing as the window paints -> closed <result> exit                 AtExit
//   -> exited, and the program ends
//
// The words of `loaded` are the record in the files' order (keys, pad buttons,
// players, flags1, flags2, extra1 to extra3), in hexadecimal. Run from the game folder.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "config/ConfigData.h"
#include "config/WindowSession.h"

namespace {

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text.empty() ? "-" : text;
}

// The lock's trouble as one word; "-" for none.
std::string TroubleWord(CWindowSession::Trouble trouble) {
    using Trouble = CWindowSession::Trouble;
    switch (trouble) {
    case Trouble::None:
        return "-";
    case Trouble::Busy:
        return "busy";
    case Trouble::NoFolder:
        return "no-folder";
    case Trouble::Folder:
        return "folder";
    case Trouble::Link:
        return "link";
    case Trouble::Special:
        return "special";
    case Trouble::NotOurs:
        return "not-ours";
    case Trouble::CannotMake:
        return "cannot-make";
    case Trouble::Other:
        break;
    }
    return "other";
}

void Say(const std::string& line) {
    std::cout << line << "\n";
    std::cout.flush();
}

std::string RecordWords(const CConfigData& r) {
    std::ostringstream out;
    out << r.ConfigLoaded << " " << r.Config2Loaded << std::hex;
    for (std::uint32_t key : r.KeyAssign)
        out << " " << key;
    for (std::int32_t pad : r.PadButtonAssign)
        out << " " << static_cast<std::uint32_t>(pad);
    for (std::int32_t player : r.PlayerAssign)
        out << " " << static_cast<std::uint32_t>(player);
    for (std::uint32_t word : {r.flags1, r.flags2, r.extra1, r.extra2, r.extra3})
        out << " " << word;
    return out.str();
}

// What the player did, as the window's controls and buttons do it to the record:
//   act key <entry> <code> | act pad <entry> <button index> | act player <entry> <index>
//   act flag <word> <shift> <mask> <value> | act reset <keys|all>
// (the key window's default button resets the keys; the main window's reset, all).
// False for a line it does not know.
bool PlayerAct(std::istringstream& words) {
    std::string what;
    words >> what;
    if (what == "reset") {
        std::string part;
        words >> part;
        if (part == "keys" || part == "all")
            g_config.SetDefaultKeys();
        if (part == "all") {
            g_config.SetDefaultFlags();
            g_config.SetDefaultPlayers();
            g_config.SetDefaultPads();
        }
        // Each reset is an act on every field it covers, as its button says.
        if (part == "keys")
            g_windowSession.Act(CFieldSet::AllKeys());
        else if (part == "all")
            g_windowSession.Act(CFieldSet::Everything());
        return part == "keys" || part == "all";
    }
    if (what == "flag") {
        int word = 0;
        int shift = 0;
        std::uint32_t mask = 0;
        std::uint32_t value = 0;
        words >> word >> shift >> mask >> value;
        const CConfigData::FlagBits field{word, shift, mask};
        g_config.SetBits(field, value);
        g_windowSession.Act(CFieldSet::Flag(field));
        return static_cast<bool>(words);
    }
    int entry = -1;
    std::int64_t value = 0;
    words >> entry >> value;
    if (!words || entry < 0)
        return false;
    if (what == "key" && entry < CConfigData::kKeyCount) {
        g_config.KeyAssign[entry] = static_cast<std::uint32_t>(value);
        g_windowSession.Act(CFieldSet::Key(entry));
    } else if (what == "pad" && entry < CConfigData::kPadEntryCount) {
        g_config.PadButtonAssign[entry] = static_cast<std::int32_t>(value);
        g_windowSession.Act(CFieldSet::PadButton(entry));
    } else if (what == "player" && entry < CConfigData::kPlayerCount) {
        g_config.PlayerAssign[entry] = static_cast<std::int32_t>(value);
        g_windowSession.Act(CFieldSet::Player(entry));
    } else {
        return false;
    }
    return true;
}

} // namespace

// The window program's two static objects of the store, as it defines them.
CConfigData g_config;
CWindowSession g_windowSession(g_config);

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "load") {
            g_windowSession.LoadAtStart();
            const CWindowSession::StartNotes& notes = g_windowSession.Notes();
            Say("loaded " + RecordWords(g_config) + " | busy=" + std::to_string(notes.folderBusy) +
                " fileBusy=" + std::to_string(notes.fileBusy) + " lock=" +
                TroubleWord(notes.lockTrouble) + " | unreadable=" + OneLine(notes.unreadable));
        } else if (command == "act") {
            Say(PlayerAct(words) ? "did " + line.substr(4) : "unknown act: " + line);
        } else if (command == "close") {
            long pauseMs = 0;
            words >> pauseMs;
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pauseMs);
            const CWindowSession::CloseResult closed = g_windowSession.SaveOnClose([end] {
                if (std::chrono::steady_clock::now() >= end)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                return true;
            });
            Say("closed written=" + std::to_string(closed.saved.written) +
                " configFailed=" + std::to_string(closed.saved.configFailed) +
                " config2Failed=" + std::to_string(closed.saved.config2Failed) +
                " heldOpen=" + std::to_string(closed.saved.heldOpen) + " folderBusy=" +
                std::to_string(closed.folderBusy) + " | lock=" + TroubleWord(closed.lockTrouble));
        } else if (command == "exit") {
            g_windowSession.AtExit();
            Say("exited");
            return 0;
        } else {
            Say("unknown command: " + line);
        }
    }
    return 0;
}
