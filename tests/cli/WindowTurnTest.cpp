// The settings window and quorvel-cfg take turns on a game folder. The window's
// record loads at start, saves both files when the window closes and writes
// config2.dat once more at exit; a set that comes in between must neither be torn
// by that last write nor tear the window's pair.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "config/ConfigData.h"
#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "tests/cli/CliRun.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kFullScreen = 1u << 1;
constexpr std::uint32_t kSmallScreen = 1u << 0;
constexpr std::size_t kKey1Up = 0;   // offset of key.1.up in config.dat
constexpr std::size_t kKey1Down = 8; // key.1.down

void WriteDefaults(const GameDir& dir) {
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
}

// The window as the program runs it: loaded, edited, closed.
std::unique_ptr<CConfigData> EditedWindow() {
    auto window = std::make_unique<CConfigData>();
    window->KeyAssign[kKey1Down / 4] = 0x70; // F1
    window->SetSmallScreen(1);
    return window;
}

TEST(WindowAndCommandLine, ASetWhileTheWindowClosesWaitsAndAppliesItsChangeToTheWindowsResult) {
    GameDir dir;
    WriteDefaults(dir);
    std::unique_ptr<CConfigData> window = EditedWindow();
    ASSERT_TRUE(window->SaveOnClose().written);

    std::future<CliResult> set = std::async(std::launch::async, [] {
        return RunCfg({"set", "key.1.up=Z", "FullScreen=1"});
    });
    // Between the close save and the exit-time write the window keeps the folder.
    EXPECT_EQ(set.wait_for(500ms), std::future_status::timeout) << "the set waits its turn";
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4) & kFullScreen, 0u);
    window.reset(); // the exit-time write, then the window lets go
    const CliResult result = set.get();
    EXPECT_EQ(result.status, 0) << result.err;

    const Bytes config = dir.Read("config.dat");
    const std::uint32_t flags1 = WordAt(dir.Read("config2.dat"), 4);
    EXPECT_EQ(WordAt(config, kKey1Up), 0x5Au) << "the set's key";
    EXPECT_EQ(WordAt(config, kKey1Down), 0x70u) << "the window's key";
    EXPECT_EQ(flags1 & kFullScreen, kFullScreen) << "the set's flag, not undone at exit";
    EXPECT_EQ(flags1 & kSmallScreen, kSmallScreen) << "the window's flag";
}

TEST(WindowAndCommandLine, AWindowThatClosesDuringASetWaitsForItAndWritesAWholePair) {
    GameDir dir;
    WriteDefaults(dir);
    std::unique_ptr<CConfigData> window = EditedWindow();

    // A set between its two files holds the folder.
    CSettingsSession set;
    std::string reason;
    ASSERT_TRUE(set.Lock(CSettingsSession::Use::Write, CPatience(), reason)) << reason;
    CConfigData setRecord{CConfigData::NoLoad{}};
    setRecord.KeepFilesOnDestroy();
    ASSERT_TRUE(set.Load(setRecord, nullptr));
    setRecord.KeyAssign[kKey1Up / 4] = 0x5A;
    setRecord.SetFullScreen(1);

    std::future<CSettingsSession::SaveResult> close =
        std::async(std::launch::async, [&] { return window->SaveOnClose(); });
    EXPECT_EQ(close.wait_for(500ms), std::future_status::timeout) << "the window waits its turn";
    ASSERT_TRUE(set.SaveBoth(setRecord, nullptr).written);
    set.Unlock();
    EXPECT_TRUE(close.get().written);
    window.reset();

    // The window writes what it shows: its pair, whole, over the set's.
    const Bytes config = dir.Read("config.dat");
    const std::uint32_t flags1 = WordAt(dir.Read("config2.dat"), 4);
    EXPECT_EQ(WordAt(config, kKey1Up), 0x26u);
    EXPECT_EQ(WordAt(config, kKey1Down), 0x70u);
    EXPECT_EQ(flags1 & kFullScreen, 0u);
    EXPECT_EQ(flags1 & kSmallScreen, kSmallScreen);
}

TEST(WindowAndCommandLine, AFileThatCannotBeOpenedAtCloseLeavesThePairAsItWasAndTheFolderFree) {
    for (const char* blocked : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(blocked);
        GameDir dir;
        WriteDefaults(dir);
        std::unique_ptr<CConfigData> window = EditedWindow();
        const DiskState before = ReadDisk(dir);
        std::filesystem::remove(dir.SystemPath(blocked));
        std::filesystem::create_directory(dir.SystemPath(blocked));

        const CSettingsSession::SaveResult saved = window->SaveOnClose();
        EXPECT_FALSE(saved.written);
        EXPECT_EQ(saved.configFailed, std::string(blocked) == "config.dat");
        EXPECT_EQ(saved.config2Failed, std::string(blocked) == "config2.dat");
        const char* other = std::string(blocked) == "config.dat" ? "config2.dat" : "config.dat";
        EXPECT_EQ(Hex(dir.Read(other)),
                  Hex(std::string(other) == "config.dat" ? before.config : before.config2))
            << "the file that could be opened was not written either";
        // While the window asks what to do, the folder is free.
        const CliResult get = RunCfg({"get", "FullScreen"});
        EXPECT_EQ(get.status, 0) << get.err;
        window->KeepFilesOnDestroy();
    }
}

} // namespace
