// The record a save leaves while it writes (system/quorvel-cfg.pending), as the
// commands meet it: with a pair torn on the disk (config.dat new, config2.dat old, as
// a kill between the two writes leaves it) every command reads the record's pair, and
// the first that writes puts it in both files; anything else under the name is named
// in one warning and the files are read as they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "config/PendingPair.h"
#include "tests/cli/CliRun.h"

namespace {

constexpr const char* kRecord = "quorvel-cfg.pending";

CConfigData SavedRecord() {
    CConfigData record;
    record.SetDefaultKeys();
    record.SetDefaultPads();
    record.SetDefaultPlayers();
    record.SetDefaultFlags();
    record.SetFullScreen(1);
    record.KeyAssign[0] = 'Z';
    return record;
}

Bytes Config2Before() {
    return Config2(kDefaultFlags1, 0);
}

// The record of a save over the default pair.
Bytes RecordFile() {
    const Bytes config = DefaultConfig();
    const Bytes config2 = Config2Before();
    const std::string bytes =
        CPendingPair::Encode(SavedRecord(), {std::string(config.begin(), config.end()),
                                             std::string(config2.begin(), config2.end())});
    return Bytes(bytes.begin(), bytes.end());
}

// config.dat as the save wrote it, config2.dat as it was before.
void TornPair(const GameDir& dir) {
    unsigned char config[CConfigData::kConfigLength];
    SavedRecord().ConfigImage(config);
    dir.Write("config.dat", Bytes(config, config + sizeof config));
    dir.Write("config2.dat", Config2Before());
}

TEST(PendingRecord, EveryCommandReadsTheRecordsPairAndTheFirstWriterPutsItInBothFiles) {
    GameDir dir;
    TornPair(dir);
    dir.Write(kRecord, RecordFile());
    for (const char* setting : {"FullScreen", "key.1.up"}) {
        const CliResult get = RunCfg({"get", setting});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(get.err, "");
        EXPECT_EQ(get.out, std::string(setting) == "FullScreen" ? "1\n" : "0x5A Z\n");
    }
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1) << "a reader writes nothing";

    const CliResult set = RunCfg({"set", "LogOutput=1"});
    EXPECT_EQ(set.status, 0) << set.err;
    const Bytes config2 = dir.Read("config2.dat");
    EXPECT_EQ(WordAt(config2, 4) & 0x2u, 0x2u) << "FullScreen from the record";
    EXPECT_EQ(WordAt(config2, 4) >> 31, 1u) << "LogOutput from the set";
    EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), static_cast<std::uint32_t>('Z'));
}

TEST(PendingRecord, ARecordThatIsNotWholeIsNamedInOneWarningAndTheFilesAreRead) {
    GameDir dir;
    TornPair(dir);
    Bytes cut = RecordFile();
    cut.resize(100);
    dir.Write(kRecord, cut);
    const CliResult get = RunCfg({"get", "FullScreen"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "0\n");
    EXPECT_EQ(LineCount(get.err), 1) << get.err;
    EXPECT_NE(get.err.find("system/quorvel-cfg.pending"), std::string::npos) << get.err;
    EXPECT_NE(get.err.find("cut short"), std::string::npos) << get.err;

    const CliResult set = RunCfg({"set", "LogOutput=1"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(RunCfg({"get", "FullScreen"}).err, "") << "the save replaced it";
}

} // namespace
