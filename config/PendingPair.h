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
// system/quorvel-cfg.pending, 232 bytes: "QVPEND1\n" ("QVDONE1\n" once finished),
// config.dat's 192 bytes, config2.dat's 28 bytes, then the CRC-32 (as zlib's) of all
// that, little-endian.

#include <cstddef>
#include <string>

#include "config/DurableFile.h"

class CConfigData;

class CPendingPair {
  public:
    static const char kFileName[];
    static constexpr std::size_t kLength = 8 + 192 + 28 + 4;

    enum class Found {
        None,    // no record, or a finished save's: the files are the pair
        Whole,   // a save's record: its pair is the pair
        Damaged, // something else has the name: `Note` says what; ignored
        // The system would not let it be read (no permission, no descriptor): the
        // pair is unknown, as for a settings file that cannot be read. `Note` says why.
        Unreadable,
    };

    CPendingPair() = default;
    CPendingPair(const CPendingPair&) = delete;
    CPendingPair& operator=(const CPendingPair&) = delete;

    // Reads the record of the current directory's game folder into `record` (as
    // whole files' loads would) when it is whole.
    Found Read(CConfigData& record);
    // For Damaged and Unreadable, one line naming the record and why it is not used.
    const std::string& Note() const { return m_note; }
    // Unreadable for want of descriptors or memory.
    bool LackedResources() const { return m_lacked; }

    // A save's two steps around its writes of the pair: the record of `record`'s pair,
    // on the disk when this returns; then, once both files are, the record marked
    // finished. Each false with `why`.
    bool Begin(const CConfigData& record, std::string& why);
    bool Finish(std::string& why);

    // The record's bytes for `record` (a save begun, or finished), and the other way
    // round: false when `bytes` is not the whole record of a save begun.
    static std::string Encode(const CConfigData& record, bool finished = false);
    static bool Decode(const std::string& bytes, CConfigData& record);

    static std::string Path();

  private:
    durable_file::InPlaceFile m_file;
    std::string m_finished; // what Finish writes
    std::string m_note;
    bool m_lacked = false;
};
