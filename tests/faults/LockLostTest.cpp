// A lock file replaced while a set holds the lock, between its load and its save, by
// a writer that then changed the files: the set must see at its save that the name
// leads to another lock file, take that one and change what the other wrote, not
// write its stale record over it. The test program's own open() stands in front of
// the C library's: armed, the set's first open of config.dat for writing first plays
// the other writer.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/cli/CliRun.h"

namespace {

std::function<void()> g_beforeTheSave; // empty: not armed

bool IsConfigDatForWriting(const char* path, int flags) {
    const std::size_t length = std::strlen(path);
    const char suffix[] = "/config.dat";
    return (flags & O_ACCMODE) != O_RDONLY && length >= sizeof suffix - 1 &&
           std::strcmp(path + length - (sizeof suffix - 1), suffix) == 0;
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (g_beforeTheSave && IsConfigDatForWriting(path, flags)) {
        const std::function<void()> act = std::move(g_beforeTheSave);
        g_beforeTheSave = nullptr;
        act();
    }
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

namespace {

TEST(LockLost, ASetWhoseLockFileWasReplacedChangesWhatTheOtherWriterWrote) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "replaced");
        GameDir dir;
        dir.Write("config.dat", DefaultConfig());
        dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        ASSERT_EQ(RunCfg({"get", "FullScreen"}).status, 0); // the lock file is there
        const std::filesystem::path lock = dir.SystemPath("quorvel-cfg.lock");
        g_beforeTheSave = [&] {
            if (removed) {
                std::filesystem::remove(lock);
            } else {
                { std::ofstream(dir.SystemPath("lock.new")).put('\0'); }
                std::filesystem::rename(dir.SystemPath("lock.new"), lock);
            }
            Bytes config = DefaultConfig();
            PutWord(config, 0, 0x70); // the other writer's key.1.up = F1
            dir.Write("config.dat", config);
        };
        const CliResult set = RunCfg({"set", "FullScreen=1"});
        EXPECT_FALSE(g_beforeTheSave) << "the set saved";
        g_beforeTheSave = nullptr;
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(set.out, "FullScreen = 1\n");
        EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), 0x70u) << "the other writer's key";
        EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 2u) << "the set's flag";
    }
}

// A set that starts over loads again; what it warns of is said once, not once a load.
TEST(LockLost, ASetThatStartsOverWarnsOfAFailedLoadOnce) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig()); // config2.dat missing: a warning
    ASSERT_EQ(RunCfg({"get", "FullScreen"}).status, 0);
    const std::filesystem::path lock = dir.SystemPath("quorvel-cfg.lock");
    g_beforeTheSave = [&] { std::filesystem::remove(lock); };
    const CliResult set = RunCfg({"set", "FullScreen=1"});
    EXPECT_FALSE(g_beforeTheSave) << "the set saved";
    g_beforeTheSave = nullptr;
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "quorvel-cfg: 警告: system/config2.dat の読み込みに失敗しました\n");
    EXPECT_EQ(dir.Read("config2.dat").size(), 28u);
}

} // namespace
