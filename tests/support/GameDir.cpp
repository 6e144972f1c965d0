/*
 * Implements the throw-away test folder and the byte helpers that tests use to build and inspect
 * settings files. A GameDir makes a unique temporary root, optionally with a system/ folder, and
 * moves the process's current directory into it. The destructor moves back and then deletes the
 * tree, so two fixtures alive at once restore the directory correctly only when destroyed in
 * reverse order. Write, Read and Exists all act on root/system/name. Words, PutWord and WordAt lay
 * out and read little-endian 32-bit words, and DefaultConfig and Config2File build whole files
 * from them.
 */
#include "tests/support/GameDir.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each name mixes a random number, a clock stamp and a process-wide counter. create_directory with
// an error code returns false instead of throwing when the name is taken, so up to 100 names are
// tried before giving up.
fs::path UniqueTempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate =
            fs::temp_directory_path() / ("qvgame-" + std::to_string(entropy()) + "-" +
                                         std::to_string(stamp) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(candidate, ec))
            return candidate;
    }
    throw std::runtime_error("cannot create a temporary game folder");
}

} // namespace

// m_root is declared before m_previousDir, so the folder exists before the current directory is
// recorded. Changing into the root comes last, once the folder is ready.
GameDir::GameDir(SystemFolder folder) : m_root(UniqueTempDir()), m_previousDir(fs::current_path()) {
    if (folder == SystemFolder::Present)
        fs::create_directory(m_root / "system");
    fs::current_path(m_root);
}

GameDir::~GameDir() {
    std::error_code ec;
    // Moving out first keeps the root from being the current directory while it is removed. All
    // errors land in ec and are ignored, so the destructor never throws.
    fs::current_path(m_previousDir, ec);
    // Each entry is removed once, deepest first. Not remove_all: under Wine, a file that is
    // still open (with delete sharing) stays listed once deleted, and remove_all goes on
    // deleting it again, a server handle each time, for a minute or more. Such a file goes
    // when its last handle closes; a folder that cannot go yet stays in the temp folder.
    std::vector<fs::path> entries;
    // The iterator lists each folder before its contents, and any error ends the listing.
    for (auto it = fs::recursive_directory_iterator(m_root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    // Walking the list backwards removes contents before the folder that holds them.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Read-only files would stop the removal on Windows.
        fs::permissions(*it, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove(*it, ec);
    }
    fs::remove(m_root, ec);
}

fs::path GameDir::SystemPath(const std::string& file) const {
    return m_root / "system" / file;
}

void GameDir::Write(const std::string& file, const Bytes& bytes) const {
    // trunc drops any earlier content. Without a system/ folder the open fails, and the throw
    // below reports it.
    std::ofstream out(SystemPath(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + file);
}

Bytes GameDir::Read(const std::string& file) const {
    std::ifstream in(SystemPath(file), std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool GameDir::Exists(const std::string& file) const {
    return fs::exists(SystemPath(file));
}

void GameDir::MakeReadOnly(const std::string& file) const {
    // Removes every write bit, the owner's included.
    fs::permissions(SystemPath(file),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

Bytes Words(std::initializer_list<std::uint32_t> words) {
    Bytes bytes;
    for (std::uint32_t w : words) {
        // Low byte first: 0x01020300 becomes 00 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    return bytes;
}

void PutWord(Bytes& bytes, std::size_t offset, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(word >> (8 * i));
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    return word;
}

std::string Hex(const Bytes& bytes) {
    std::string out;
    char buf[4];
    for (std::uint8_t b : bytes) {
        // Three characters plus the terminator fill buf exactly. Every byte is followed by a
        // space, so any non-empty result ends with one.
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return out;
}

Bytes DefaultConfig() {
    // 48 words, 192 bytes: the whole config.dat.
    return Words({0x26, 0x57, 0x28, 0x53, 0x25, 0x41, 0x27, 0x44,             //
                  0x31, 0x5A, 0x32, 0x58, 0x33, 0x43, 0x34, 0x56,             //
                  0,    0,    0,    0,    0,    0,    1,    1,    1, 1, 1, 1, //
                  2,    2,    2,    2,    2,    2,    3,    3,    3, 3, 3, 3, //
                  0,    1,    0,    1,    2,    3,    4,    5});
}

Bytes Config2File(std::uint32_t version, std::uint32_t flags1, std::uint32_t flags2,
                  std::uint32_t extra1, std::uint32_t extra2, std::uint32_t extra3,
                  std::uint32_t trailer) {
    return Words({version, flags1, flags2, extra1, extra2, extra3, trailer});
}

Bytes Config2(std::uint32_t flags1, std::uint32_t flags2, std::uint32_t extra1,
              std::uint32_t extra2, std::uint32_t extra3) {
    // Uses version 995 and, through the default argument, a trailing word of 0.
    return Config2File(995, flags1, flags2, extra1, extra2, extra3);
}
