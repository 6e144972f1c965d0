#include "config/PendingPair.h"

#include <cstdint>
#include <cstring>

#include "config/ConfigData.h"
#include "config/SettingsFile.h"

const char CPendingPair::kFileName[] = "quorvel-cfg.pending";

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'P', 'E', 'N', 'D', '1', '\n'};
constexpr char kFinished[8] = {'Q', 'V', 'D', 'O', 'N', 'E', '1', '\n'};
constexpr std::size_t kConfigLength = CConfigData::kConfigLength;
constexpr std::size_t kConfig2Length = CConfigData::kConfig2Length;
constexpr std::size_t kNewConfigAt = sizeof kMagic;
constexpr std::size_t kNewConfig2At = kNewConfigAt + kConfigLength;
constexpr std::size_t kOldConfigAt = kNewConfig2At + kConfig2Length; // length, then bytes
constexpr std::size_t kOldConfig2At = kOldConfigAt + 4 + kConfigLength;
constexpr std::size_t kCrcAt = kOldConfig2At + 4 + kConfig2Length;
static_assert(kCrcAt + 4 == CPendingPair::kLength, "the record's layout");

// CRC-32 as zlib and PNG have it (reflected, polynomial 0xEDB88320), bit by bit: the
// record is a few hundred bytes, written twice a save.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutWord(unsigned char* at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(word >> (8 * i));
}

std::uint32_t WordAt(const unsigned char* at) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= std::uint32_t{at[i]} << (8 * i);
    return word;
}

// A file's old bytes: their length, then the bytes zero-filled to `room`.
void PutOld(unsigned char* at, const std::string& old, std::size_t room) {
    const std::size_t length = old.size() < room ? old.size() : room;
    PutWord(at, static_cast<std::uint32_t>(length));
    std::memset(at + 4, 0, room);
    std::memcpy(at + 4, old.data(), length);
}

bool GetOld(const unsigned char* at, std::size_t room, std::string& old) {
    const std::uint32_t length = WordAt(at);
    if (length > room)
        return false;
    old.assign(reinterpret_cast<const char*>(at + 4), length);
    return true;
}

std::string Bytes(const unsigned char* at, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(at), size);
}

} // namespace

std::string CPendingPair::Path() {
    return SettingsFile::PathOf(kFileName);
}

std::string CPendingPair::Encode(const CConfigData& record, const Images& before, bool finished) {
    unsigned char bytes[kLength];
    std::memcpy(bytes, finished ? kFinished : kMagic, sizeof kMagic);
    unsigned char config[kConfigLength];
    unsigned char config2[kConfig2Length];
    record.ConfigImage(config);
    record.Config2Image(config2);
    std::memcpy(bytes + kNewConfigAt, config, sizeof config);
    std::memcpy(bytes + kNewConfig2At, config2, sizeof config2);
    PutOld(bytes + kOldConfigAt, before.config, kConfigLength);
    PutOld(bytes + kOldConfig2At, before.config2, kConfig2Length);
    PutWord(bytes + kCrcAt, Crc32(bytes, kCrcAt));
    return Bytes(bytes, sizeof bytes);
}

bool CPendingPair::Decode(const std::string& text, CConfigData& record, Images& before) {
    if (text.size() != kLength)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        WordAt(bytes + kCrcAt) != Crc32(bytes, kCrcAt))
        return false;
    Images old;
    if (!GetOld(bytes + kOldConfigAt, kConfigLength, old.config) ||
        !GetOld(bytes + kOldConfig2At, kConfig2Length, old.config2))
        return false;
    unsigned char config[kConfigLength];
    unsigned char config2[kConfig2Length];
    std::memcpy(config, bytes + kNewConfigAt, sizeof config);
    std::memcpy(config2, bytes + kNewConfig2At, sizeof config2);
    CConfigData decoded;
    decoded.LoadImages(config, config2);
    // Only a save writes a record, and a save's config2.dat has the version.
    if (!decoded.Config2Loaded)
        return false;
    record = decoded;
    before = old;
    return true;
}

CPendingPair::Found CPendingPair::Read(CConfigData& record) {
    m_note.clear();
    m_lacked = false;
    std::string bytes;
    std::string why;
    const std::string path = Path();
    const durable_file::ReadResult result = durable_file::ReadSmall(path, kLength, bytes, why);
    switch (result) {
    case durable_file::ReadResult::Missing:
        return Found::None;
    case durable_file::ReadResult::Read:
        if (Decode(bytes, record, m_before)) {
            m_new.config = bytes.substr(kNewConfigAt, kConfigLength);
            m_new.config2 = bytes.substr(kNewConfig2At, kConfig2Length);
            return Found::Whole;
        }
        if (bytes.size() == kLength &&
            bytes.compare(0, sizeof kFinished, kFinished, sizeof kFinished) == 0)
            return Found::None;
        why = bytes.size() < kLength   ? "cut short"
              : bytes.size() > kLength ? "too long"
                                       : "its check does not match";
        break;
    case durable_file::ReadResult::NotAFile:
        break;
    case durable_file::ReadResult::Failed:
    case durable_file::ReadResult::NoRoom:
        m_lacked = result == durable_file::ReadResult::NoRoom;
        m_note = path + " is there but cannot be read (" + why + ")";
        return Found::Unreadable;
    }
    m_note = path + " is not the whole record of a save (" + why + "): ignored";
    return Found::Damaged;
}

namespace {

// Whether `now` is what the one write of `written` over `before` may have left: the
// write cut anywhere, its start new and the rest old, the file no shorter than it was.
// Any other mix of the two is another program's write.
bool AsLeft(const std::string& now, const std::string& before, const std::string& written) {
    if (now.size() < before.size() || now.size() > written.size())
        return false;
    std::size_t cut = 0;
    while (cut < now.size() && now[cut] == written[cut])
        ++cut;
    if (cut == now.size())
        return true;
    return now.size() == before.size() && now.compare(cut, std::string::npos, before, cut) == 0;
}

} // namespace

bool CPendingPair::Covers(const Images& now) const {
    return AsLeft(now.config, m_before.config, m_new.config) &&
           AsLeft(now.config2, m_before.config2, m_new.config2);
}

std::string CPendingPair::StaleNote() const {
    return Path() + " is the record of a save cut off before its end, but the settings "
                    "files were written since: ignored";
}

bool CPendingPair::Begin(const CConfigData& record, const Images& before, std::string& why) {
    // The finished form has a check of its own: a later save's record cut short over
    // it (a file-size limit, a full disk) must never read as a whole one.
    m_finished = Encode(record, before, true);
    const std::string begun = Encode(record, before);
    return m_file.Open(Path(), why) && m_file.Put(begun.data(), begun.size(), true, why);
}

bool CPendingPair::Finish(std::string& why) {
    // Not flushed: both files are on the disk by now, and a record whose finish a power
    // cut lost still stands only over the files as this save left them, which it then
    // writes again unchanged; over anything written since, it is stale.
    return m_file.Put(m_finished.data(), m_finished.size(), false, why);
}
