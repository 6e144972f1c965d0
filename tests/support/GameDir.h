#pragma once
// A throw-away game folder for tests: a fresh temporary directory, optionally with
// its `system` folder, crafted settings files in it, and the process's current
// directory moved there for the fixture's lifetime (the tool works on the current
// directory's files).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class GameDir {
  public:
    enum class SystemFolder { Present, Missing };

    explicit GameDir(SystemFolder folder = SystemFolder::Present);
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path SystemPath(const std::string& file) const;

    void Write(const std::string& file, const Bytes& bytes) const;  // into system/
    Bytes Read(const std::string& file) const;                      // empty when missing
    bool Exists(const std::string& file) const;
    void MakeReadOnly(const std::string& file) const;

  private:
    std::filesystem::path m_root;
    std::filesystem::path m_previousDir;
};

// Little-endian 32-bit words, the unit of both settings files.
Bytes Words(std::initializer_list<std::uint32_t> words);
void PutWord(Bytes& bytes, std::size_t offset, std::uint32_t word);
std::uint32_t WordAt(const Bytes& bytes, std::size_t offset);
std::string Hex(const Bytes& bytes);

// The files as the tool writes them from its defaults: config.dat with the default keys,
// pads and players, and flags1 after the flag defaults (flags2 is 0).
Bytes DefaultConfig();
constexpr std::uint32_t kDefaultFlags1 = 0x8225E200;

// config2.dat: version, the five words of the settings block, trailing word.
Bytes Config2File(std::uint32_t version, std::uint32_t flags1, std::uint32_t flags2,
                  std::uint32_t extra1, std::uint32_t extra2, std::uint32_t extra3,
                  std::uint32_t trailer = 0);
// A config2.dat that loads: version 995, trailing word 0 (what the tool writes).
Bytes Config2(std::uint32_t flags1, std::uint32_t flags2, std::uint32_t extra1 = 0,
              std::uint32_t extra2 = 0, std::uint32_t extra3 = 0);
