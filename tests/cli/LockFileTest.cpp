// The lock file in every odd state a shared or hostile game folder can leave it in.
// A run never hangs on it, never reads without it while it is there, never makes a
// file outside the game folder through it, and says in one line what is wrong and
// what to do; a lock file it makes can be used by everyone, whatever the umask.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "config/ConfigData.h"
#include "config/FolderLock.h"
#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "config/WindowSession.h"
#include "tests/cli/CliRun.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

constexpr uid_t kSomeoneElse = 65534; // nobody
constexpr uid_t kThePlayer = 65533;   // the run, when the tests are root

fs::path LockPath(const GameDir& dir) {
    return dir.SystemPath(CFolderLock::kFileName);
}

// Runs `body` in a child; as root, the child is an ordinary user, since root may open
// anything. Its result is the child's exit status, 77 when it could not be another
// user.
int AsPlayer(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kThePlayer) != 0 || setuid(kThePlayer) != 0))
            _exit(77);
        _exit(body());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A lock file another user made for themselves alone: as root, really theirs; as an
// ordinary user, one of our own that no one may open, which shuts us out the same way.
bool MakeOthersLock(const GameDir& dir, mode_t mode) {
    const fs::path path = LockPath(dir);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    if (geteuid() == 0)
        return ::chown(path.c_str(), kSomeoneElse, kSomeoneElse) == 0 &&
               ::chmod(path.c_str(), mode) == 0;
    // One we can read is one of our own, which a run of ours mends for everyone: only
    // one shut to all can stand for another user's here.
    if (mode & 0044)
        return false;
    return ::chmod(path.c_str(), 0) == 0;
}

// One left by `sudo quorvel-cfg show` of an older version: root's, 0644. Only root
// can make it.
bool MakeRootsLock(const GameDir& dir) {
    if (geteuid() != 0)
        return false;
    const int fd = ::open(LockPath(dir).c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return ::chmod(LockPath(dir).c_str(), 0644) == 0;
}

struct LockFileCase {
    const char* what;
    std::function<bool(const GameDir&)> make;
    int getStatus; // what "get FullScreen" ends with; "set" always 1 but for the last cases
    int setStatus;
    const char* line; // in both runs' one line; null when they succeed
    // What the window says of it at start and at close, where it writes nothing.
    CFolderLock::Trouble trouble;
};

void PrintTo(const LockFileCase& c, std::ostream* os) {
    *os << c.what;
}

const LockFileCase kCases[] = {
    {"a FIFO", [](const GameDir& dir) { return mkfifo(LockPath(dir).c_str(), 0666) == 0; }, 1, 1,
     "is a FIFO, not a regular file: remove it (it is made again) and try again",
     CFolderLock::Trouble::Special},
    {"a link to a FIFO",
     [](const GameDir& dir) {
         return mkfifo((dir.Root() / "fifo").c_str(), 0666) == 0 &&
                symlink((dir.Root() / "fifo").c_str(), LockPath(dir).c_str()) == 0;
     },
     1, 1, "is a symbolic link, not a regular file", CFolderLock::Trouble::Link},
    {"a dangling link",
     [](const GameDir& dir) {
         return symlink((dir.Root() / "outside" / "made-by-us").c_str(), LockPath(dir).c_str()) ==
                    0 &&
                fs::create_directory(dir.Root() / "outside") &&
                ::chmod((dir.Root() / "outside").c_str(), 0777) == 0;
     },
     1, 1, "is a symbolic link, not a regular file", CFolderLock::Trouble::Link},
    {"a link to /dev/null",
     [](const GameDir& dir) { return symlink("/dev/null", LockPath(dir).c_str()) == 0; }, 1, 1,
     "is a symbolic link, not a regular file", CFolderLock::Trouble::Link},
    {"a folder", [](const GameDir& dir) { return fs::create_directory(LockPath(dir)); }, 1, 1,
     "is a folder, not a regular file", CFolderLock::Trouble::Folder},
    {"another user's, 0600", [](const GameDir& dir) { return MakeOthersLock(dir, 0600); }, 1, 1,
     "an older version or another user made it for themselves alone; remove it (it is made "
     "again, for everyone) and try again",
     CFolderLock::Trouble::NotOurs},
    {"another user's, 0644", [](const GameDir& dir) { return MakeOthersLock(dir, 0644); }, 0, 1,
     "an older version or another user made it for themselves alone; remove it (it is made "
     "again, for everyone) and try again; nothing written",
     CFolderLock::Trouble::NotOurs},
    {"root's, 0644", MakeRootsLock, 0, 1,
     "an older version or another user made it for themselves alone; remove it (it is made "
     "again, for everyone) and try again; nothing written",
     CFolderLock::Trouble::NotOurs},
};

class OddLockFile : public ::testing::TestWithParam<LockFileCase> {};

TEST_P(OddLockFile, EndsTheRunWithOneLineWithoutWaitingOrMakingAnything) {
    const LockFileCase& c = GetParam();
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    // The player's folder: the run may write in it whoever it is.
    ::chmod(dir.Root().c_str(), 0777);
    ::chmod(dir.SystemPath("").c_str(), 0777);
    for (const char* file : {"config.dat", "config2.dat"})
        ::chmod(dir.SystemPath(file).c_str(), 0666);
    if (!c.make(dir))
        GTEST_SKIP() << "cannot make it here (only root can)";
    const DiskState before = ReadDisk(dir);
    const int verdict = AsPlayer([&] {
        const CliResult get = RunCfg({"get", "FullScreen"});
        const CliResult set = RunCfg({"set", "FullScreen=1"});
        bool right = get.status == c.getStatus && set.status == c.setStatus;
        for (const CliResult* run : {&get, &set}) {
            if (run->status != 0) {
                right = right && LineCount(run->err) == 1 && run->out.empty() &&
                        run->err.find(c.line) != std::string::npos &&
                        run->err.find("system/quorvel-cfg.lock") != std::string::npos;
            }
        }
        // A reader's line never says "nothing written": it writes nothing anyway.
        right = right && (get.status == 0 || get.err.find("nothing written") == std::string::npos);
        // The window: said at start, and nothing written at close.
        CConfigData record;
        CWindowSession window(record);
        window.LoadAtStart();
        record.SetFullScreen(1);
        const CWindowSession::CloseResult closed = window.SaveOnClose([] { return false; });
        window.AtExit();
        right = right && window.Notes().lockTrouble == c.trouble && !closed.saved.written &&
                closed.lockTrouble == c.trouble;
        if (!right)
            std::fprintf(stderr, "get %d: %s\nset %d: %s\nwindow %d %d %d\n", get.status,
                         get.err.c_str(), set.status, set.err.c_str(),
                         static_cast<int>(window.Notes().lockTrouble),
                         static_cast<int>(closed.lockTrouble), closed.saved.written);
        return right ? 0 : 1;
    });
    if (verdict == 77)
        GTEST_SKIP() << "cannot be another user here";
    EXPECT_EQ(verdict, 0);
    EXPECT_TRUE(ReadDisk(dir) == before) << "nothing written";
    EXPECT_FALSE(fs::exists(dir.Root() / "outside" / "made-by-us")) << "nothing made outside";
}

INSTANTIATE_TEST_SUITE_P(States, OddLockFile, ::testing::ValuesIn(kCases));

// A system folder the player may not write in, with settings files the player may: no
// lock file can be made, so no writer may write. Readers go on; a set stops with one
// line; the window says so at start, and at close writes nothing.
TEST(LockFile, NoneCanBeMadeInAReadOnlySystemFolderSoNoWriterWrites) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    ::chmod(dir.Root().c_str(), 0777);
    for (const char* file : {"config.dat", "config2.dat"})
        ::chmod(dir.SystemPath(file).c_str(), 0666);
    ::chmod(dir.SystemPath("").c_str(), 0555);
    const DiskState before = ReadDisk(dir);
    const int verdict = AsPlayer([&] {
        const CliResult get = RunCfg({"get", "FullScreen"});
        const CliResult set = RunCfg({"set", "FullScreen=1"});
        CConfigData record;
        CWindowSession window(record);
        window.LoadAtStart();
        record.SetFullScreen(1);
        const CWindowSession::CloseResult closed = window.SaveOnClose([] { return false; });
        window.AtExit();
        const bool right = get.status == 0 && set.status == 1 && LineCount(set.err) == 1 &&
                           set.err.find("cannot make the lock file") != std::string::npos &&
                           window.Notes().lockTrouble == CFolderLock::Trouble::CannotMake &&
                           !closed.saved.written &&
                           closed.lockTrouble == CFolderLock::Trouble::CannotMake;
        if (!right)
            std::fprintf(stderr, "get %d: %s\nset %d: %s\nwindow %d %d %d\n", get.status,
                         get.err.c_str(), set.status, set.err.c_str(),
                         static_cast<int>(window.Notes().lockTrouble),
                         static_cast<int>(closed.lockTrouble), closed.saved.written);
        return right ? 0 : 1;
    });
    ::chmod(dir.SystemPath("").c_str(), 0755);
    if (verdict == 77)
        GTEST_SKIP() << "cannot be another user here";
    EXPECT_EQ(verdict, 0);
    EXPECT_TRUE(ReadDisk(dir) == before) << "nothing written";
}

TEST(LockFile, IsMadeForEveryoneWhateverTheUmaskAndMendedByItsOwner) {
    GameDir dir;
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const mode_t umaskBefore = ::umask(077);
    const CliResult first = RunCfg({"get", "FullScreen"});
    EXPECT_EQ(first.status, 0) << first.err;
    struct stat info = {};
    ASSERT_EQ(::stat(LockPath(dir).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u) << "made under umask 077";
    // One an older version made under its maker's umask: its owner's next run opens it up.
    ::chmod(LockPath(dir).c_str(), 0644);
    const CliResult again = RunCfg({"set", "FullScreen=1"});
    ::umask(umaskBefore);
    EXPECT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(::stat(LockPath(dir).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
}

// Copied from a Windows disc, or made by a Windows program, the lock file may be upper
// case; the Windows build then locks that file, so this build must lock it too.
TEST(LockFile, IsFoundByTheSameCaseRuleAsTheSettingsFiles) {
    GameDir dir;
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const fs::path upper = dir.SystemPath("QUORVEL-CFG.LOCK");
    { std::ofstream(upper).put('\0'); }
    EXPECT_EQ(RunCfg({"set", "FullScreen=1"}).status, 0);
    EXPECT_FALSE(fs::exists(LockPath(dir))) << "no second, lower-case lock file";
    // Held on the upper-case file, the lock keeps a writer out.
    const int fd = ::open(upper.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock range = {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &range), 0);
    CFolderLock writer;
    std::string reason;
    EXPECT_FALSE(
        writer.Acquire(CFolderLock::Use::Write, CPatience(std::chrono::milliseconds(200)), reason));
    EXPECT_TRUE(writer.TimedOut()) << reason;
    ::close(fd);
    EXPECT_TRUE(writer.Acquire(CFolderLock::Use::Write, CPatience(), reason)) << reason;
}

// A writer waiting for the lock while the lock file is replaced: once it gets the old
// file's lock it must see that the name now leads to another file, which a later
// writer may hold, and wait for that one too, then change what that one wrote.
TEST(LockFile, AWriterWaitingWhileTheLockFileIsReplacedTakesTheNewOnesTurn) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    CFolderLock first;
    std::string reason;
    ASSERT_TRUE(first.Acquire(CFolderLock::Use::Write, CPatience(), reason)) << reason;
    std::future<CliResult> set = std::async(std::launch::async, [] {
        return RunCfg({"set", "FullScreen=1"});
    });
    EXPECT_EQ(set.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);

    // Replaced under the first writer; a later writer locks the new file.
    { std::ofstream(dir.SystemPath("quorvel-cfg.lock.new")).put('\0'); }
    fs::rename(dir.SystemPath("quorvel-cfg.lock.new"), LockPath(dir));
    CSettingsSession later;
    ASSERT_TRUE(later.Lock(CSettingsSession::Use::Write, CPatience(), reason)) << reason;
    EXPECT_TRUE(later.Allows(CSettingsSession::Use::Write));
    first.Release();
    EXPECT_EQ(set.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the set waits for the writer of the new lock file too";

    CConfigData record;
    later.Load(record, nullptr);
    record.KeyAssign[0] = 0x70; // key.1.up = F1
    ASSERT_TRUE(later.SaveBoth(record, nullptr).written);
    later.Unlock();
    const CliResult result = set.get();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), 0x70u) << "the later writer's key";
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 2u) << "the set's flag";
}

#endif

} // namespace
