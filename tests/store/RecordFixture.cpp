/*
 * Builds records and config.dat images in memory for the tests. FillRecord sets every word of a
 * CConfigData to all zeros or all ones; ConfigBytes and DistinctConfig fill the 192-byte layout of
 * 48 words: 16 keys at offset 0, 24 pad buttons at 64 and 8 players at 160.
 */
#include "tests/store/RecordFixture.h"

void FillRecord(CConfigData& record, std::uint8_t pattern) {
    const std::uint32_t word = pattern ? 0xFFFFFFFFu : 0u;
    for (auto& k : record.KeyAssign)
        k = word;
    for (auto& p : record.PadButtonAssign)
        p = static_cast<std::int32_t>(word);
    for (auto& p : record.PlayerAssign)
        p = static_cast<std::int32_t>(word);
    record.flags1 = record.flags2 = record.extra1 = record.extra2 = record.extra3 = word;
    record.ConfigLoaded = record.Config2Loaded = static_cast<std::int32_t>(word);
}

Bytes ConfigBytes(const CConfigData& record) {
    Bytes bytes(192);
    for (int i = 0; i < 16; ++i)
        PutWord(bytes, 4 * i, record.KeyAssign[i]);
    for (int i = 0; i < 24; ++i)
        PutWord(bytes, 64 + 4 * i, static_cast<std::uint32_t>(record.PadButtonAssign[i]));
    for (int i = 0; i < 8; ++i)
        PutWord(bytes, 160 + 4 * i, static_cast<std::uint32_t>(record.PlayerAssign[i]));
    return bytes;
}

Bytes DistinctConfig() {
    Bytes bytes(192);
    // Word i is 0x01020300 + i, so key 0 is 0x01020300, pad 0 (word 16) is 0x01020310 and player 0
    // (word 40) is 0x01020328.
    for (std::size_t i = 0; i < 48; ++i)
        PutWord(bytes, 4 * i, 0x01020300u + static_cast<std::uint32_t>(i));
    return bytes;
}
