// The game folder from anywhere: a current directory that was deleted, and a
// folder another run holds (POSIX: the lock on its system folder).

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "config/FolderLock.h"
#include "config/Patience.h"
#include "tests/cli/CliRun.h"
#include "tests/support/ShortPatience.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32

// Sits in a folder that is then deleted, as a shell does whose folder another
// shell removed; goes back to `back` at the end.
class DeletedCurrentFolder {
  public:
    explicit DeletedCurrentFolder(const std::filesystem::path& back) : m_back(back) {
        const std::filesystem::path gone = back / "gone";
        std::filesystem::create_directory(gone);
        std::filesystem::current_path(gone);
        std::filesystem::remove(gone);
    }
    ~DeletedCurrentFolder() { std::filesystem::current_path(m_back); }

  private:
    std::filesystem::path m_back;
};

TEST(Folder, AnAbsoluteDirWorksFromADeletedCurrentFolder) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const std::string root = dir.Root().u8string();
    DeletedCurrentFolder nowhere(dir.Root());

    const CliResult set = RunCfg({"--dir", root, "set", "FullScreen=1"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "FullScreen = 1\n");
    const CliResult get = RunCfg({"--dir", root, "get", "FullScreen"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "1\n");
    const CliResult show = RunCfg({"--dir", root, "show"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out.rfind("game folder: " + root + "\n", 0), 0u) << show.out;
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 2u);
}

TEST(Folder, ARelativeDirFromADeletedCurrentFolderNamesItsRealCause) {
    GameDir dir;
    DeletedCurrentFolder nowhere(dir.Root());
    for (const char* folder : {".", "game"}) {
        const CliResult result = RunCfg({"--dir", folder, "set", "FullScreen=1"});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, std::string("quorvel-cfg: cannot use '") + folder +
                                  "' as the game folder: no such folder" +
                                  (std::string(folder) == "." ? " (it was deleted)" : "") + "\n");
    }
    EXPECT_FALSE(dir.Exists("config2.dat"));
}

TEST(Folder, ShowKeepsAFolderNameWithALineBreakOnOneLine) {
    GameDir dir;
    const std::filesystem::path odd = dir.Root() / "two\nlines";
    std::filesystem::create_directories(odd / "system");
    const CliResult show = RunCfg({"--dir", odd.u8string(), "show"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out.rfind("game folder: " + dir.Root().u8string() + "/two\\nlines\n", 0), 0u)
        << show.out;
}

TEST(Folder, AFolderWithoutPermissionIsNamedSo) {
    // No one but root may enter: not the owner, not others. Root enters any folder, so
    // when the tests run as root the run happens in a child as an ordinary user.
    GameDir dir;
    std::filesystem::create_directories("locked/system");
    chmod("locked", 0);
    chmod(dir.Root().c_str(), 0755);
    struct Unlock {
        ~Unlock() { chmod("locked", 0755); } // so the folder can be removed
    } unlock;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(77);
        const CliResult result = RunCfg({"--dir", "locked", "show"});
        const bool named =
            result.err ==
            "quorvel-cfg: cannot use 'locked' as the game folder: no permission to enter it\n";
        _exit(result.status == 2 && result.out.empty() && named ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot drop root here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "exit 2 and one line naming the missing permission";
}

// Holds the lock a run of quorvel-cfg takes, as another run would.
class HeldLock {
  public:
    HeldLock(const GameDir&, CFolderLock::Use use) {
        std::string reason;
        EXPECT_TRUE(m_lock.Acquire(use, CPatience(), reason)) << reason;
    }

  private:
    CFolderLock m_lock;
};

TEST(Folder, AWriterThatNeverGetsItsTurnGivesUpWithOneLineAndWritesNothing) {
    const ShortPatience patience;
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const DiskState before = ReadDisk(dir);
    HeldLock other(dir, CFolderLock::Use::Read);
    const CliResult set = RunCfg({"set", "FullScreen=1"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(set.err, "quorvel-cfg: another run (quorvel-cfg or the settings window) kept this "
                       "game folder busy for too long; nothing written; try again\n");
    EXPECT_TRUE(ReadDisk(dir) == before);
    // Readers share the folder with each other.
    const CliResult get = RunCfg({"get", "FullScreen"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "0\n");
}

#endif

} // namespace
