#include "config/PendingPair.h"

#include <cstdint>
#include <cstring>

#include "config/ConfigData.h"
#include "config/DurableFile.h"
#include "config/SettingsFile.h"

const char CPendingPair::kFileName[] = "quorvel-cfg.pending";

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'P', 'E', 'N', 'D', '1', '\n'};
constexpr char kFinished[8] = {'Q', 'V', 'D', 'O', 'N', 'E', '1', '\n'};
constexpr std::size_t kConfigAt = sizeof kMagic;
constexpr std::size_t kConfig2At = kConfigAt + CConfigData::kConfigLength;
constexpr std::size_t kCrcAt = kConfig2At + CConfigData::kConfig2Length;
static_assert(kCrcAt + 4 == CPendingPair::kLength, "the record's layout");

// CRC-32 as zlib and PNG have it (reflected, polynomial 0xEDB88320), bit by bit: the
// record is 228 bytes, written once a save.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

std::string CPendingPair::Path() {
    return SettingsFile::PathOf(kFileName);
}

std::string CPendingPair::Encode(const CConfigData& record, bool finished) {
    unsigned char bytes[kLength];
    std::memcpy(bytes, finished ? kFinished : kMagic, sizeof kMagic);
    unsigned char config[CConfigData::kConfigLength];
    unsigned char config2[CConfigData::kConfig2Length];
    record.ConfigImage(config);
    record.Config2Image(config2);
    std::memcpy(bytes + kConfigAt, config, sizeof config);
    std::memcpy(bytes + kConfig2At, config2, sizeof config2);
    const std::uint32_t crc = Crc32(bytes, kCrcAt);
    for (int i = 0; i < 4; ++i)
        bytes[kCrcAt + i] = static_cast<unsigned char>(crc >> (8 * i));
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool CPendingPair::Decode(const std::string& text, CConfigData& record) {
    if (text.size() != kLength)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return false;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= std::uint32_t{bytes[kCrcAt + i]} << (8 * i);
    if (stored != Crc32(bytes, kCrcAt))
        return false;
    unsigned char config[CConfigData::kConfigLength];
    unsigned char config2[CConfigData::kConfig2Length];
    std::memcpy(config, bytes + kConfigAt, sizeof config);
    std::memcpy(config2, bytes + kConfig2At, sizeof config2);
    CConfigData decoded;
    decoded.LoadImages(config, config2);
    // Only a save writes a record, and a save's config2.dat has the version.
    if (!decoded.Config2Loaded)
        return false;
    record = decoded;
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
        if (Decode(bytes, record))
            return Found::Whole;
        if (bytes.size() == kLength &&
            bytes.compare(0, sizeof kFinished, kFinished, sizeof kFinished) == 0)
            return Found::None;
        why = bytes.size() == kLength ? "its check does not match" : "cut short or too long";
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

bool CPendingPair::Begin(const CConfigData& record, std::string& why) {
    // The finished form has a check of its own: a later save's record cut short over
    // it (a file-size limit, a full disk) must never read as a whole one.
    m_finished = Encode(record, true);
    const std::string begun = Encode(record);
    return m_file.Open(Path(), why) && m_file.Put(begun.data(), begun.size(), why);
}

bool CPendingPair::Finish(std::string& why) {
    return m_file.Put(m_finished.data(), m_finished.size(), why);
}
