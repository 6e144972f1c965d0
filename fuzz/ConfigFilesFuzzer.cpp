// libFuzzer target: any pair of settings files, loaded and saved through the real
// store in a private game folder. The game and players' hand edits can leave any
// bytes in these files; none of them may crash the store or cost a byte that the
// formats say must survive.
//
// Input layout (split rule):
//   byte 0      bit 0: config.dat present, bit 1: config2.dat present
//   bytes 1-2   length of config.dat, little-endian (clamped to what follows)
//   then        config.dat's bytes, then everything left is config2.dat
//
// Invariants checked after load, both saves, the exit save and a second load:
//   - a file that loads comes back byte-identical over its format's length (the
//     trailing word of config2.dat, which the store never interprets, is the one
//     value it writes of its own: every save writes the same word);
//   - a file that fails gets its defaults, and config2.dat keeps the pass-through
//     bits and words its settings block read before the failure;
//   - bytes past the format's length never change; the saved pair loads in full.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/ConfigData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kConfigSize = 192;
constexpr std::size_t kConfig2Size = 28;
constexpr std::size_t kBlockOffset = 4; // config2.dat's settings block
constexpr std::size_t kBlockSize = 20;
constexpr std::size_t kTrailerOffset = 24;
constexpr std::uint32_t kVersion = 995;

// config.dat's defaults: keys, pad buttons, players.
constexpr std::uint32_t kDefaultConfigWords[kConfigSize / 4] = {
    0x26, 0x57, 0x28, 0x53, 0x25, 0x41, 0x27, 0x44, 0x31, 0x5A, 0x32, 0x58, 0x33, 0x43, 0x34, 0x56,
    0,    0,    0,    0,    0,    0,    1,    1,    1,    1,    1,    1,    2,    2,    2,    2,
    2,    2,    3,    3,    3,    3,    3,    3,    0,    1,    0,    1,    2,    3,    4,    5};
// Named fields of the flag words after the defaults, and the bits nobody names.
constexpr std::uint32_t kDefaultFlags1 = 0x8225E200;
constexpr std::uint32_t kPassThrough1 = 1u << 27;
constexpr std::uint32_t kDefaultFlags2 = 0;
constexpr std::uint32_t kPassThrough2 = ~0x3Fu;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "broken invariant: %s\n", what);
    __builtin_trap();
}

void Check(bool holds, const char* what) {
    if (!holds)
        Broken(what);
}

std::uint32_t WordAt(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutWord(std::uint8_t* bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// The private game folder, made once per process. Each input runs inside it and
// returns to where the fuzzer was started, so relative corpus paths keep working.
class GameFolder {
  public:
    GameFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvfuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            Broken("cannot create the temporary game folder");
        m_root = pattern;
        if (mkdir((m_root + "/system").c_str(), 0755) != 0)
            Broken("cannot create the system folder");
        m_rootFd = open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_homeFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_rootFd < 0 || m_homeFd < 0)
            Broken("cannot open the working folders");
    }
    ~GameFolder() {
        unlink((m_root + "/system/config.dat").c_str());
        unlink((m_root + "/system/config2.dat").c_str());
        rmdir((m_root + "/system").c_str());
        rmdir(m_root.c_str());
    }
    void Enter() const { Check(fchdir(m_rootFd) == 0, "cannot enter the game folder"); }
    void Leave() const { Check(fchdir(m_homeFd) == 0, "cannot leave the game folder"); }

  private:
    std::string m_root;
    int m_rootFd = -1;
    int m_homeFd = -1;
};

// Relative to the game folder, as the store opens them.
void Put(const char* path, bool present, const std::uint8_t* data, std::size_t size) {
    if (unlink(path) != 0 && errno != ENOENT)
        Broken("cannot remove an old settings file");
    if (!present)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, "cannot create a settings file");
    Check(size == 0 || write(fd, data, size) == static_cast<ssize_t>(size),
          "cannot write a settings file");
    close(fd);
}

Bytes Get(const char* path) {
    Bytes bytes;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "a save left no file");
    std::uint8_t buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    close(fd);
    Check(got == 0, "cannot read a saved file back");
    return bytes;
}

// What config.dat must hold after a save: its format's bytes as the load should
// have left them, then whatever the old file had past its length.
Bytes ExpectedConfig(bool present, const Bytes& old, bool& loads) {
    loads = present && old.size() >= kConfigSize;
    Bytes expected(kConfigSize);
    if (loads) {
        std::memcpy(expected.data(), old.data(), kConfigSize);
        expected.insert(expected.end(), old.begin() + kConfigSize, old.end());
    } else {
        for (std::size_t i = 0; i < kConfigSize / 4; ++i)
            PutWord(&expected[4 * i], kDefaultConfigWords[i]);
    }
    return expected;
}

// The same for config2.dat, except its trailing word, which the caller checks.
Bytes ExpectedConfig2(bool present, const Bytes& old, bool& loads) {
    const bool versionOk = present && old.size() >= 4 && WordAt(old.data()) == kVersion;
    loads = versionOk && old.size() >= kConfig2Size;
    Bytes expected(kConfig2Size, 0);
    PutWord(expected.data(), kVersion);
    if (versionOk) {
        // The block is read straight into the record: what arrived stays, the
        // rest of the record was 0.
        const std::size_t got = std::min(old.size() - kBlockOffset, kBlockSize);
        std::memcpy(&expected[kBlockOffset], &old[kBlockOffset], got);
    }
    if (!loads) {
        std::uint8_t* flags1 = &expected[kBlockOffset];
        std::uint8_t* flags2 = &expected[kBlockOffset + 4];
        PutWord(flags1, (WordAt(flags1) & kPassThrough1) | kDefaultFlags1);
        PutWord(flags2, (WordAt(flags2) & kPassThrough2) | kDefaultFlags2);
    }
    if (present && old.size() > kConfig2Size)
        expected.insert(expected.end(), old.begin() + kConfig2Size, old.end());
    return expected;
}

Bytes RecordConfig(const CConfigData& record) {
    Bytes bytes(kConfigSize);
    std::memcpy(bytes.data(), record.KeyAssign, sizeof record.KeyAssign);
    std::memcpy(bytes.data() + 64, record.PadButtonAssign, sizeof record.PadButtonAssign);
    std::memcpy(bytes.data() + 160, record.PlayerAssign, sizeof record.PlayerAssign);
    return bytes;
}

std::array<std::uint32_t, 5> RecordBlock(const CConfigData& record) {
    return {record.flags1, record.flags2, record.extra1, record.extra2, record.extra3};
}

bool SameFormatBytes(const Bytes& a, const Bytes& b, std::size_t length) {
    return a.size() >= length && b.size() >= length && std::memcmp(a.data(), b.data(), length) == 0;
}

bool SameTail(const Bytes& a, const Bytes& b, std::size_t from) {
    return a.size() == b.size() &&
           (a.size() <= from ||
            std::memcmp(a.data() + from, b.data() + from, a.size() - from) == 0);
}

// The trailing word is the store's own choice, but it must be one choice.
void CheckTrailer(const Bytes& saved) {
    static bool seen = false;
    static std::uint32_t trailer = 0;
    const std::uint32_t word = WordAt(&saved[kTrailerOffset]);
    if (!seen) {
        seen = true;
        trailer = word;
    }
    Check(word == trailer, "config2.dat's trailing word differs between saves");
}

void RunOne(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return;
    const bool configPresent = data[0] & 1;
    const bool config2Present = data[0] & 2;
    const std::size_t configLength =
        std::min<std::size_t>(data[1] | static_cast<std::size_t>(data[2]) << 8, size - 3);
    const Bytes oldConfig(data + 3, data + 3 + configLength);
    const Bytes oldConfig2(data + 3 + configLength, data + size);

    Put("system/config.dat", configPresent, oldConfig.data(), oldConfig.size());
    Put("system/config2.dat", config2Present, oldConfig2.data(), oldConfig2.size());

    bool configLoads = false;
    bool config2Loads = false;
    const Bytes wantConfig = ExpectedConfig(configPresent, oldConfig, configLoads);
    const Bytes wantConfig2 = ExpectedConfig2(config2Present, oldConfig2, config2Loads);

    Bytes savedConfig2;
    Bytes firstConfig;
    std::array<std::uint32_t, 5> firstBlock{};
    {
        CConfigData record;
        record.LoadAll();
        Check(record.ConfigLoaded == (configLoads ? 1 : 0), "ConfigLoaded");
        Check(record.Config2Loaded == (config2Loads ? 1 : 0), "Config2Loaded");
        firstConfig = RecordConfig(record);
        firstBlock = RecordBlock(record);
        Check(SameFormatBytes(firstConfig, wantConfig, kConfigSize),
              "loaded or default config blocks");
        Bytes block(kBlockSize);
        std::memcpy(block.data(), firstBlock.data(), kBlockSize);
        Check(std::memcmp(block.data(), &wantConfig2[kBlockOffset], kBlockSize) == 0,
              "loaded or default settings block");

        Check(record.SaveConfig() == 1, "SaveConfig");
        Check(record.SaveConfig2() == 1, "SaveConfig2");
        const Bytes savedConfig = Get("system/config.dat");
        savedConfig2 = Get("system/config2.dat");
        Check(SameFormatBytes(savedConfig, wantConfig, kConfigSize), "config.dat's format bytes");
        Check(SameTail(savedConfig, wantConfig, kConfigSize), "config.dat past its format");
        Check(SameFormatBytes(savedConfig2, wantConfig2, kTrailerOffset),
              "config2.dat's format bytes");
        Check(SameTail(savedConfig2, wantConfig2, kConfig2Size), "config2.dat past its format");
        CheckTrailer(savedConfig2);
        if (config2Loads)
            Check(savedConfig2.size() == oldConfig2.size(), "a loaded config2.dat changed length");
    }
    Check(Get("system/config2.dat") == savedConfig2, "the record's end wrote config2.dat");

    CConfigData again;
    again.LoadAll();
    Check(again.ConfigLoaded == 1 && again.Config2Loaded == 1, "the saved pair does not load");
    Check(RecordConfig(again) == firstConfig, "config blocks changed over a save and load");
    Check(RecordBlock(again) == firstBlock, "settings block changed over a save and load");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GameFolder folder;
    folder.Enter();
    RunOne(data, size);
    folder.Leave();
    return 0;
}
