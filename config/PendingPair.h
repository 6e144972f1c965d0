#pragma once
// The record of a save in progress, beside the pair: the new images of both files and
// what each file held before, checked by a CRC-32, made durable before either settings
// file is written and marked finished once both are. A run killed (or a machine cut
// off) between the two files' writes leaves config.dat new and config2.dat old; with
// the record unfinished, every program of ours reads the new pair from it instead, and
// the next writer writes it out. But only while each file still holds what that save
// left it, its old bytes or its new ones: a file that another program (the game, a
// backup put back) wrote since is theirs, and the record is stale. A record that is not
// whole was never the start of a write: it is ignored.
//
// The record stays once made and is marked finished rather than removed. On POSIX it
// is rewritten in place, so that a save's flushes are of data alone: no name is made or
// removed in the folder, whose flush would cost a journal commit on every save.
//
// The settings files keep their names, bytes and lengths: the game never sees the
// record, so a game started between such a kill and our next run reads the mix.
//
// system/quorvel-cfg.pending, 460 bytes, little-endian: "QVPEND1\n" ("QVDONE1\n" once
// finished); config.dat's new 192 bytes; config2.dat's new 28 bytes; config.dat's old
// length (up to 192; 0 where it was missing) and its old bytes, zero-filled to 192;
// config2.dat's likewise to 28; then the CRC-32 (as zlib's) of all that.

#include <cstddef>
#include <string>

#include "config/DurableFile.h"

class CConfigData;

class CPendingPair {
  public:
    static const char kFileName[];
    static constexpr std::size_t kLength = 8 + 192 + 28 + 4 + 192 + 4 + 28 + 4;

    enum class Found {
        None,    // no record, or a finished save's: the files are the pair
        Whole,   // a save's record: its pair is the pair where the files allow (Covers)
        Damaged, // something else has the name: `Note` says what; ignored
        // The system would not let it be read (no permission, no descriptor): the
        // pair is unknown, as for a settings file that cannot be read. `Note` says why.
        Unreadable,
    };

    // The first bytes of a settings file, up to its format's length: empty where the
    // file is missing.
    struct Images {
        std::string config;
        std::string config2;
    };

    CPendingPair() = default;
    CPendingPair(const CPendingPair&) = delete;
    CPendingPair& operator=(const CPendingPair&) = delete;

    // Reads the record of the current directory's game folder; when it is whole, its
    // pair into `record` (as whole files' loads would).
    Found Read(CConfigData& record);
    // For Damaged and Unreadable, one line naming the record and why it is not used.
    const std::string& Note() const { return m_note; }
    // Unreadable for want of descriptors or memory.
    bool LackedResources() const { return m_lacked; }
    // After a Whole Read: each file, as `now` holds it, is as the save left it (its old
    // bytes, its new ones, or its one write cut anywhere). False: another program
    // wrote since, and the record is stale; `StaleNote` says so in one line.
    bool Covers(const Images& now) const;
    std::string StaleNote() const;

    // A save's two steps around its writes of the pair: the record of `record`'s pair
    // over the files as they are (`before`), on the disk when this returns; then, once
    // both files are, the record marked finished (not flushed: see Finish). Each false
    // with `why`.
    bool Begin(const CConfigData& record, const Images& before, std::string& why);
    bool Finish(std::string& why);

    // The record's bytes, and the other way round: false when `bytes` is not the
    // whole record of a save begun.
    static std::string Encode(const CConfigData& record, const Images& before,
                              bool finished = false);
    static bool Decode(const std::string& bytes, CConfigData& record, Images& before);

    static std::string Path();

  private:
    durable_file::InPlaceFile m_file;
    std::string m_finished; // what Finish writes
    std::string m_note;
    Images m_new;    // after a Whole Read: the save's new images
    Images m_before; // ... and what the files held before it
    bool m_lacked = false;
};
