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
