#pragma once
// The record of a save in progress, beside the pair: both new images, checked by a
// CRC-32, made durable before either settings file is written and removed once both
// are. A run killed (or a machine cut off) between the two files' writes leaves
// config.dat new and config2.dat old; with the record still there, every program of
// ours reads the new pair from it instead, and the next writer writes it out. A record
// that is not whole was never the start of a write: it is ignored.
//
// The settings files keep their names, bytes and lengths: the game never sees the
// record, so a game started between such a kill and our next run reads the mix.
//
// system/quorvel-cfg.pending, 232 bytes: "QVPEND1\n", config.dat's 192 bytes,
// config2.dat's 28 bytes, then the CRC-32 (as zlib's) of all that, little-endian.

#include <cstddef>
#include <string>

class CConfigData;

class CPendingPair {
  public:
    static const char kFileName[];
    static constexpr std::size_t kLength = 8 + 192 + 28 + 4;

    enum class Found {
        None,    // no record: the files are the pair
        Whole,   // a save's record: its pair is the pair
        Damaged, // something else has the name: `Note` says what; ignored
        // The system would not let it be read (no permission, no descriptor): the
        // pair is unknown, as for a settings file that cannot be read. `Note` says why.
        Unreadable,
    };

    // Reads the record of the current directory's game folder into `record` (as
    // whole files' loads would) when it is whole.
    Found Read(CConfigData& record);
    // For Damaged and Unreadable, one line naming the record and why it is not used.
    const std::string& Note() const { return m_note; }
    // Unreadable for want of descriptors or memory.
    bool LackedResources() const { return m_lacked; }

    // The record of `record`'s pair, durable when this returns true; false with `why`.
    static bool Write(const CConfigData& record, std::string& why);
    // Gone, durably; false with `why` (a folder of the name).
    static bool Remove(std::string& why);

    // The record's bytes for `record`, and the other way round: false when `bytes`
    // is not a whole record.
    static std::string Encode(const CConfigData& record);
    static bool Decode(const std::string& bytes, CConfigData& record);

    static std::string Path();

  private:
    std::string m_note;
    bool m_lacked = false;
};
