// The system's limits under a command line run: a file-size limit and a full disk
// that would cut one file's write short after the other was written, a disk with no
// inode left for the lock file, and no file descriptor left. Each is met before
// anything is written, or said for what it is.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "tests/cli/CliRun.h"
#include "tests/faults/FaultHelpers.h"

namespace {

constexpr std::size_t kTail = 37;

void WriteOldFiles(const GameDir& dir, std::size_t configLength, std::size_t config2Length) {
    dir.Write("config.dat", OldFile(configLength));
    if (config2Length > 0)
        dir.Write("config2.dat", OldFile(config2Length));
}

// Limits below one format's length or both: config2.dat's 28 bytes fit from 28 on.
TEST(SystemLimits, AFileSizeLimitBelowEitherFormatLeavesBothFilesAsTheyWere) {
    for (rlim_t limit : {0, 1, 27, 28, 100, 191}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        GameDir dir;
        WriteOldFiles(dir, 192 + kTail, 28 + kTail);
        const DiskState before = ReadDisk(dir);
        const int status = InChild([&] {
            LimitFileSize(limit);
            const CliResult set = RunCfg({"set", "FullScreen=1", "key.1.up=F1"});
            EXPECT_EQ(set.out, "");
            EXPECT_NE(set.err.find("えらー"), std::string::npos) << set.err;
            return set.status;
        });
        EXPECT_EQ(status, qvcli::kExitFailed);
        EXPECT_TRUE(ReadDisk(dir) == before) << "neither file touched";
    }
}

TEST(SystemLimits, TheWindowsSaveUnderAFileSizeLimitWritesNeither) {
    GameDir dir;
    WriteOldFiles(dir, 10, 28);
    const DiskState before = ReadDisk(dir);
    const int status = InChild([] {
        LimitFileSize(100);
        CConfigData window;
        CWindowSession session(window);
        session.LoadAtStart();
        EditEverything(window);
        const CSettingsSession::SaveResult saved = session.SaveOnClose([] { return false; }).saved;
        return saved.written || !saved.configFailed ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ReadDisk(dir) == before);
}

// A file that needs a new block (empty, or missing) on a full disk: before anything is
// written. (A short file whose block has room for the format grows in it.)
TEST(SystemLimits, AFullDiskForAFileThatGrowsLeavesBothFilesAsTheyWere) {
    struct Case {
        const char* what;
        std::size_t configLength;
        std::size_t config2Length; // 0: missing
    };
    for (const Case& c :
         {Case{"config2.dat missing", 192 + kTail, 0}, Case{"config.dat empty", 0, 28}}) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        const std::string system = (dir.Root() / "system").string();
        const int status = InChild([&] {
            if (!MountPrivateTmpfs(system, "size=16k,mode=0755"))
                return kFaultUnavailable;
            WriteOldFiles(dir, c.configLength, c.config2Length);
            // The lock file is made before the disk fills: its lack is another case.
            EXPECT_EQ(RunCfg({"get", "FullScreen"}).status, 0);
            FillDisk();
            const DiskState before = ReadDisk(dir);
            const CliResult set = RunCfg({"set", "FullScreen=1", "key.1.up=F1"});
            EXPECT_EQ(set.status, qvcli::kExitFailed) << set.err;
            EXPECT_TRUE(ReadDisk(dir) == before) << "neither file touched";
            // Room again: the same run writes both.
            std::filesystem::remove(dir.SystemPath("filler"));
            EXPECT_EQ(RunCfg({"set", "FullScreen=1", "key.1.up=F1"}).status, 0);
            EXPECT_EQ(dir.Read("config.dat").size(), std::max<std::size_t>(c.configLength, 192));
            return ChildVerdict();
        });
        if (status == kFaultUnavailable)
            GTEST_SKIP() << "no mount namespace available";
        EXPECT_EQ(status, 0) << "the child's failures are printed above";
    }
}

// No free inode for the lock file: no writer can hold one either, so readers go on
// as on a read-only folder, and never say "nothing written"; a writer, the window
// included, stops.
TEST(SystemLimits, NoInodeForTheLockFileLetsReadersGoOnAndStopsWriters) {
    GameDir dir;
    const std::string system = (dir.Root() / "system").string();
    const int status = InChild([&] {
        if (!MountPrivateTmpfs(system, "size=64k,nr_inodes=8,mode=0755"))
            return kFaultUnavailable;
        dir.Write("config.dat", DefaultConfig());
        dir.Write("config2.dat", Config2(kDefaultFlags1 | 2u, 0));
        for (int i = 0;; ++i) {
            const std::string name = "system/inode" + std::to_string(i);
            const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                EXPECT_EQ(errno, ENOSPC);
                break;
            }
            close(fd);
        }
        const DiskState before = ReadDisk(dir);
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"get", "FullScreen"}, {"show"}, {"export"}}) {
            SCOPED_TRACE(args[0]);
            const CliResult read = RunCfg(args);
            EXPECT_EQ(read.status, 0) << read.err;
            EXPECT_EQ(read.err.find("nothing written"), std::string::npos) << read.err;
        }
        EXPECT_EQ(RunCfg({"get", "FullScreen"}).out, "1\n");
        const CliResult set = RunCfg({"set", "FullScreen=0"});
        EXPECT_EQ(set.status, qvcli::kExitFailed);
        EXPECT_NE(set.err.find("cannot make the lock file"), std::string::npos) << set.err;
        EXPECT_NE(set.err.find("nothing written"), std::string::npos) << set.err;
        EXPECT_TRUE(ReadDisk(dir) == before);
        // The window, a writer too: said at start, and at close nothing written.
        CConfigData window;
        CWindowSession session(window);
        session.LoadAtStart();
        EXPECT_EQ(session.Notes().lockTrouble, CFolderLock::Trouble::CannotMake);
        window.SetFullScreen(0);
        const CWindowSession::CloseResult closed = session.SaveOnClose([] { return false; });
        session.AtExit();
        EXPECT_FALSE(closed.saved.written);
        EXPECT_EQ(closed.lockTrouble, CFolderLock::Trouble::CannotMake);
        EXPECT_TRUE(ReadDisk(dir) == before);
        return ChildVerdict();
    });
    if (status == kFaultUnavailable)
        GTEST_SKIP() << "no mount namespace available";
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
}

// `ulimit -n` so low that not even the game folder can be listed: said as such, not
// as a game folder without its (upper-case) system folder.
TEST(SystemLimits, NoFileDescriptorLeftIsSaidForWhatItIs) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to check a type";
#endif
    GameDir dir;
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    std::filesystem::rename(dir.Root() / "system", dir.Root() / "SYSTEM");
    const int status = InChild([] {
        const int lowestFree = dup(0);
        close(lowestFree);
        const rlimit none{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        setrlimit(RLIMIT_NOFILE, &none);
        const CliResult get = RunCfg({"get", "FullScreen"});
        EXPECT_EQ(LineCount(get.err), 1) << get.err;
        EXPECT_EQ(get.err.find("has no system folder"), std::string::npos) << get.err;
        EXPECT_NE(get.err.find("Too many open files"), std::string::npos) << get.err;
        EXPECT_EQ(get.status, qvcli::kExitFailed);
        return ChildVerdict();
    });
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
}

// Descriptors enough for some of a set's work and not all of it: the lock, each load
// and the save's two opens run out one after the other as the limit rises. Whichever it
// is, the run stops with one line that says why, and neither file changes; the save's
// own refusal is among them.
TEST(SystemLimits, EveryRefusalForWantOfDescriptorsSaysWhyInOneLine) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to check a type";
#endif
    GameDir dir;
    WriteOldFiles(dir, 192 + kTail, 28 + kTail);
    ASSERT_EQ(RunCfg({"get", "FullScreen"}).status, 0); // the lock file is there
    const DiskState before = ReadDisk(dir);
    const int status = InChild([&] {
        rlimit own;
        getrlimit(RLIMIT_NOFILE, &own);
        const int lowestFree = dup(0);
        close(lowestFree);
        bool saveRefused = false;
        for (int spare = 0; spare < 8; ++spare) {
            SCOPED_TRACE(std::to_string(spare) + " descriptors to spare");
            const rlimit few{static_cast<rlim_t>(lowestFree + spare), own.rlim_max};
            setrlimit(RLIMIT_NOFILE, &few);
            const CliResult set = RunCfg({"set", "pad.1.A=7", "LogInfo=1"});
            setrlimit(RLIMIT_NOFILE, &own);
            if (set.status == qvcli::kExitOk)
                break;
            EXPECT_EQ(set.status, qvcli::kExitFailed);
            EXPECT_EQ(set.out, "");
            EXPECT_EQ(LineCount(set.err), 1) << set.err;
            EXPECT_NE(set.err.find("Too many open files"), std::string::npos) << set.err;
            EXPECT_NE(set.err.find("nothing written"), std::string::npos) << set.err;
            EXPECT_TRUE(ReadDisk(dir) == before) << "neither file touched";
            saveRefused = saveRefused || set.err.find("の保存に失敗しました") != std::string::npos;
        }
        EXPECT_TRUE(saveRefused) << "no limit reached the save";
        return ChildVerdict();
    });
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
}

// Readers under descriptors enough for some of their work: a settings file that could
// not be opened for want of one is never shown as its defaults with exit status 0.
// Whichever limit it is, a reader either shows what both files hold or stops with
// one line that says why.
TEST(SystemLimits, AReaderOutOfDescriptorsNeverShowsDefaultsForTheFiles) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to check a type";
#endif
    GameDir dir;
    Bytes config(192, 0);
    config[0] = 0x5A; // key.1.up Z, not its default
    dir.Write("config.dat", config);
    dir.Write("config2.dat", Config2(kDefaultFlags1 | 2u, 0)); // FullScreen 1
    ASSERT_EQ(RunCfg({"get", "FullScreen"}).status, 0);        // the lock file is there
    struct Case {
        std::vector<std::string> args;
        std::string whole; // standard output holds this when both files were read
    };
    const Case cases[] = {{{"get", "FullScreen"}, "1\n"},
                          {{"get", "key.1.up"}, "0x5A"},
                          {{"export"}, "\"Config2Loaded\": 1"},
                          {{"export"}, "\"ConfigLoaded\": 1"}};
    const int status = InChild([&] {
        rlimit own;
        getrlimit(RLIMIT_NOFILE, &own);
        const int lowestFree = dup(0);
        close(lowestFree);
        for (const Case& c : cases) {
            bool refused = false;
            for (int spare = 0; spare < 8; ++spare) {
                SCOPED_TRACE(c.args.back() + ", " + std::to_string(spare) +
                             " descriptors to spare");
                const rlimit few{static_cast<rlim_t>(lowestFree + spare), own.rlim_max};
                setrlimit(RLIMIT_NOFILE, &few);
                const CliResult run = RunCfg(c.args);
                setrlimit(RLIMIT_NOFILE, &own);
                if (run.status == qvcli::kExitOk) {
                    EXPECT_NE(run.out.find(c.whole), std::string::npos) << run.out;
                    EXPECT_EQ(run.err, "");
                    break;
                }
                refused = true;
                EXPECT_EQ(run.status, qvcli::kExitFailed);
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(LineCount(run.err), 1) << run.err;
                EXPECT_NE(run.err.find("Too many open files"), std::string::npos) << run.err;
            }
            EXPECT_TRUE(refused) << "no limit was low enough";
        }
        return ChildVerdict();
    });
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
}

} // namespace
