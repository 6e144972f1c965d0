// The settings window and quorvel-cfg take turns on a game folder. The window's
// session loads at start, saves the player's changes onto both files as they are at
// close and keeps the folder until exit. A set made while the window is open, or
// while it closes, must survive all of it; the window must never tear the pair, nor
// wait for long at start.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>

#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/FolderLock.h"
#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "config/WindowSession.h"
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

// The window as the program runs it: g_config and g_windowSession, loaded at start.
struct Window {
    Window() { session.LoadAtStart(); }
    // The player's edits: F1 for key.1.down, small screen on.
    void Edit() {
        record.KeyAssign[kKey1Down / 4] = 0x70;
        record.SetSmallScreen(1);
        session.Act(CFieldSet::Key(kKey1Down / 4));
        session.Act(CFieldSet::Flag(CConfigData::kSmallScreenBits));
    }
    CWindowSession::CloseResult Close() {
        const CPatience patience;
        return session.SaveOnClose([&patience] { return patience.WaitAMoment(); });
    }

    CConfigData record;
    CWindowSession session{record};
};

std::unique_ptr<Window> EditedWindow() {
    auto window = std::make_unique<Window>();
    window->Edit();
    return window;
}

TEST(WindowAndCommandLine, ASetWhileTheWindowClosesWaitsAndAppliesItsChangeToTheWindowsResult) {
    GameDir dir;
    WriteDefaults(dir);
    std::unique_ptr<Window> window = EditedWindow();
    ASSERT_TRUE(window->Close().saved.written);

    std::future<CliResult> set = std::async(std::launch::async, [] {
        return RunCfg({"set", "key.1.up=Z", "FullScreen=1"});
    });
    // Between the close save and the program's end the window keeps the folder.
    EXPECT_EQ(set.wait_for(500ms), std::future_status::timeout) << "the set waits its turn";
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4) & kFullScreen, 0u);
    window->session.AtExit(); // then the window lets go
    const CliResult result = set.get();
    EXPECT_EQ(result.status, 0) << result.err;

    const Bytes config = dir.Read("config.dat");
    const std::uint32_t flags1 = WordAt(dir.Read("config2.dat"), 4);
    EXPECT_EQ(WordAt(config, kKey1Up), 0x5Au) << "the set's key";
    EXPECT_EQ(WordAt(config, kKey1Down), 0x70u) << "the window's key";
    EXPECT_EQ(flags1 & kFullScreen, kFullScreen) << "the set's flag, not undone at exit";
    EXPECT_EQ(flags1 & kSmallScreen, kSmallScreen) << "the window's flag";
}

TEST(WindowAndCommandLine, AWindowThatClosesDuringASetWaitsForItAndKeepsItsChange) {
    GameDir dir;
    WriteDefaults(dir);
    std::unique_ptr<Window> window = EditedWindow();

    // A set between its two files holds the folder.
    CSettingsSession set;
    std::string reason;
    ASSERT_TRUE(set.Lock(CSettingsSession::Use::Write, CPatience(), reason)) << reason;
    CConfigData setRecord;
    ASSERT_TRUE(set.Load(setRecord, nullptr));
    setRecord.KeyAssign[kKey1Up / 4] = 0x5A;
    setRecord.SetFullScreen(1);

    std::future<CWindowSession::CloseResult> close =
        std::async(std::launch::async, [&] { return window->Close(); });
    EXPECT_EQ(close.wait_for(500ms), std::future_status::timeout) << "the window waits its turn";
    ASSERT_TRUE(set.SaveBoth(setRecord, nullptr).written);
    set.Unlock();
    EXPECT_TRUE(close.get().saved.written);
    window->session.AtExit();

    // The window saves what the player changed, over the set's pair, not its snapshot.
    const Bytes config = dir.Read("config.dat");
    const std::uint32_t flags1 = WordAt(dir.Read("config2.dat"), 4);
    EXPECT_EQ(WordAt(config, kKey1Up), 0x5Au) << "the set's key";
    EXPECT_EQ(WordAt(config, kKey1Down), 0x70u) << "the window's key";
    EXPECT_EQ(flags1 & kFullScreen, kFullScreen) << "the set's flag";
    EXPECT_EQ(flags1 & kSmallScreen, kSmallScreen) << "the window's flag";
}

// quorvel-cfg set while the window is open, then the window closes: the set's change
// stays unless the player changed the same field, whose value then wins.
TEST(WindowAndCommandLine, ASetWhileTheWindowIsOpenSurvivesItsCloseUnlessThePlayerChangedTheSame) {
    constexpr std::size_t kFlags2 = 8;
    const struct {
        const char* what;
        bool playerEdits;       // the window's own edits (key.1.down, small screen)
        bool playerSetsTheSame; // and key.1.up and the screenshot format, as the set does
    } cases[] = {
        {"no change of the player's", false, false},
        {"the player's own change", true, false},
        {"the player changed the same fields", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        WriteDefaults(dir);
        Window window;
        const CliResult set = RunCfg({"set", "key.1.up=Z", "FullScreen=1", "ScreenshotFormat=2"});
        ASSERT_EQ(set.status, 0) << set.err;
        if (c.playerEdits)
            window.Edit();
        if (c.playerSetsTheSame) {
            window.record.KeyAssign[kKey1Up / 4] = 0x51; // Q
            window.record.SetScreenshotFormat(1);
            window.session.Act(CFieldSet::Key(kKey1Up / 4));
            window.session.Act(CFieldSet::Flag(CConfigData::kScreenshotFormatBits));
        }
        ASSERT_TRUE(window.Close().saved.written);
        window.session.AtExit();

        const Bytes config = dir.Read("config.dat");
        const Bytes config2 = dir.Read("config2.dat");
        const std::uint32_t flags1 = WordAt(config2, 4);
        EXPECT_EQ(WordAt(config, kKey1Up), c.playerSetsTheSame ? 0x51u : 0x5Au);
        EXPECT_EQ((WordAt(config2, kFlags2) >> 1) & 3u, c.playerSetsTheSame ? 1u : 2u);
        EXPECT_EQ(flags1 & kFullScreen, kFullScreen) << "the set's";
        EXPECT_EQ(WordAt(config, kKey1Down), c.playerEdits ? 0x70u : 0x28u);
        EXPECT_EQ(flags1 & kSmallScreen, c.playerEdits ? kSmallScreen : 0u);
    }
}

// A failed close save, then the player's "close without saving": the program's end
// must not write config2.dat alone beside the config.dat it did not write, nor over a
// set that came while the question was up.
TEST(WindowAndCommandLine, AFileThatCannotBeOpenedAtCloseLeavesThePairAsItWasEvenAtExit) {
    for (const char* blocked : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(blocked);
        GameDir dir;
        WriteDefaults(dir);
        std::unique_ptr<Window> window = EditedWindow();
        std::filesystem::remove(dir.SystemPath(blocked));
        std::filesystem::create_directory(dir.SystemPath(blocked));
        const char* other = std::string(blocked) == "config.dat" ? "config2.dat" : "config.dat";
        const Bytes before = dir.Read(other);

        const CWindowSession::CloseResult closed = window->Close();
        EXPECT_FALSE(closed.saved.written);
        EXPECT_EQ(closed.saved.configFailed, std::string(blocked) == "config.dat");
        EXPECT_EQ(closed.saved.config2Failed, std::string(blocked) == "config2.dat");
        EXPECT_EQ(Hex(dir.Read(other)), Hex(before)) << "the file that could be opened";

        // While the window asks what to do, the folder is free: a run gets its turn.
        const CliResult get = RunCfg({"get", "FullScreen"});
        EXPECT_EQ(get.status, 0) << get.err;
        window->session.AtExit(); // "close without saving"
        EXPECT_EQ(Hex(dir.Read(other)), Hex(before)) << "a close without saving writes nothing";
        EXPECT_TRUE(std::filesystem::is_directory(dir.SystemPath(blocked)));
    }
}

TEST(WindowAndCommandLine, ASetWhileTheCloseQuestionIsUpIsKeptWholeAfterCloseWithoutSaving) {
    GameDir dir;
    WriteDefaults(dir);
    std::unique_ptr<Window> window = EditedWindow();
    // A close save that fails on config.dat (a folder stands in for a file the game
    // holds open), then the game lets go while the question is up.
    std::filesystem::remove(dir.SystemPath("config.dat"));
    std::filesystem::create_directory(dir.SystemPath("config.dat"));
    ASSERT_FALSE(window->Close().saved.written);
    std::filesystem::remove(dir.SystemPath("config.dat"));
    dir.Write("config.dat", DefaultConfig());

    const CliResult set = RunCfg({"set", "key.1.up=Z", "FullScreen=1"});
    ASSERT_EQ(set.status, 0) << set.err;
    const DiskState afterSet = ReadDisk(dir);
    window->session.AtExit(); // the player answered "close without saving"
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(afterSet.config));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(afterSet.config2)) << "the set's pair, whole";
}

// A file the window could not read at start: it showed its defaults, and its close
// must not write them over settings nobody saw.
TEST(WindowAndCommandLine, AFileUnreadableAtStartKeepsEveryValueThePlayerDidNotChange) {
    for (const char* unreadable : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(unreadable);
        GameDir dir;
        Bytes config(192);
        for (std::size_t i = 0; i < 48; ++i)
            PutWord(config, 4 * i, 0x60 + static_cast<std::uint32_t>(i % 5));
        const Bytes config2 = Config2(kDefaultFlags1 | kFullScreen | (1u << 31), 0x38, 1, 2, 3);
        dir.Write("config.dat", config);
        dir.Write("config2.dat", config2);
        const Bytes kept = dir.Read(unreadable);
        // Something the window cannot read stands in the file's place at start.
        std::filesystem::rename(dir.SystemPath(unreadable), dir.Root() / "aside");
        std::filesystem::create_directory(dir.SystemPath(unreadable));
        Window window;
        EXPECT_FALSE(window.session.Notes().unreadable.empty());
        std::filesystem::remove(dir.SystemPath(unreadable));
        std::filesystem::rename(dir.Root() / "aside", dir.SystemPath(unreadable));

        window.record.PlayerAssign[7] = 0; // the player's one change
        window.session.Act(CFieldSet::Player(7));
        ASSERT_TRUE(window.Close().saved.written);
        window.session.AtExit();

        Bytes expectedConfig = config;
        PutWord(expectedConfig, 160 + 4 * 7, 0);
        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expectedConfig));
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(config2));
    }
}

// Another writer holds the folder for good while the window starts: the window waits
// only briefly, loads, and says why what it shows may be out of date.
TEST(WindowAndCommandLine, AFolderHeldAtStartIsReadAnywayAndSaid) {
    GameDir dir;
    WriteDefaults(dir);
    dir.Write("config.dat", [] {
        Bytes config = DefaultConfig();
        PutWord(config, kKey1Up, 0x5A);
        return config;
    }());
    CFolderLock writer;
    std::string reason;
    ASSERT_TRUE(writer.Acquire(CFolderLock::Use::Write, CPatience(), reason)) << reason;
    Window window; // returns although the writer never lets go
    EXPECT_TRUE(window.session.Notes().folderBusy);
    EXPECT_EQ(window.session.Notes().lockTrouble, CFolderLock::Trouble::None);
    EXPECT_EQ(window.record.ConfigLoaded, 1);
    EXPECT_EQ(window.record.KeyAssign[0], 0x5Au);

    // At close it waits for its turn, through its pause, and names why it gave up.
    int pauses = 0;
    const CWindowSession::CloseResult closed =
        window.session.SaveOnClose([&pauses] { return ++pauses < 3; });
    EXPECT_EQ(pauses, 3);
    EXPECT_TRUE(closed.folderBusy);
    EXPECT_FALSE(closed.saved.written);
    writer.Release();
    window.session.AtExit();
    EXPECT_EQ(WordAt(dir.Read("config.dat"), kKey1Up), 0x5Au);
}

// The lock file removed after the window's close save, and a set that took a new one:
// the window's exit must not write config2.dat over the set's, lock or no lock.
TEST(WindowAndCommandLine, TheExitWritesNothingOverASetThatCameAfterTheLockFileWent) {
    GameDir dir;
    WriteDefaults(dir);
    std::unique_ptr<Window> window = EditedWindow();
    ASSERT_TRUE(window->Close().saved.written);
    std::error_code removed;
    std::filesystem::remove(dir.SystemPath("quorvel-cfg.lock"), removed);
    if (removed || std::filesystem::exists(dir.SystemPath("quorvel-cfg.lock")))
        GTEST_SKIP() << "a lock file removed here stays until the window lets go of it, so no "
                        "set can come in between (Windows and Wine delete on the last close)";
    const CliResult set = RunCfg({"set", "FullScreen=1"});
    ASSERT_EQ(set.status, 0) << set.err;
    const Bytes config2 = dir.Read("config2.dat");
    ASSERT_EQ(WordAt(config2, 4) & kFullScreen, kFullScreen);
    window->session.AtExit();
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(config2)) << "the set's flag, not undone at exit";
}

} // namespace
