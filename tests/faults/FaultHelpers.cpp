/*
 * Helpers for the fault tests. InChild forks and returns the body's result as the child's exit
 * status, so faults set up inside the body (file-size limits, private tmpfs mounts, a full disk)
 * end with the child. IsSettingsFile resolves a descriptor through /proc/self/fd for interposed
 * system calls. The EditedRecordTest constructor edits its record first and then saves it
 * unhindered, so `fresh` holds that record's bytes and each test starts with both files removed.
 */
#include "tests/faults/FaultHelpers.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only a single write that moves every byte counts; a failed open or a short write gives
    // false.
    const bool done = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return done;
}

} // namespace

bool IsSettingsFile(int fd, const std::string& name) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // readlink adds no terminator, so the path is built from the returned length, at most PATH_MAX
    // - 1 bytes.
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    const std::string path(target, static_cast<std::size_t>(length));
    // A suffix match: "/game/system/config.dat" matches "config.dat", while
    // ".../system/config2.dat" does not.
    const std::string suffix = "/system/" + name;
    return path.size() >= suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int InChild(const std::function<int()>& body) {
    // Flushing before fork keeps buffered output from being printed by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const int code = body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code); // no destructors, no exit-time saves of the parent's records
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void FillDisk() {
    const int fd = open("system/filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const Bytes chunk(4096, 0);
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    // Whole chunks stop at the last partly free block; single bytes then fill it, so the final
    // write fails with ENOSPC.
    while (write(fd, chunk.data(), 1) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    close(fd);
}

int ChildVerdict() {
    return ::testing::Test::HasFailure() ? 1 : 0;
}

void LimitFileSize(rlim_t limit) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fileSize);
}

bool MountPrivateTmpfs(const std::string& dir, const std::string& options) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Its result is ignored, but the two writes below still decide success; the kernel wants
        // setgroups denied before an unprivileged gid_map.
        WriteProcFile("/proc/self/setgroups", "deny"); // absent on old kernels
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (unshare(CLONE_NEWNS) != 0) { // privileged but without user namespaces
        return false;
    }
    // Recursively private mounts keep the tmpfs from propagating outside this namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return mount("qvfaults", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void EditEverything(CConfigData& record) {
    for (int i = 0; i < CConfigData::kKeyCount; ++i)
        record.KeyAssign[i] = 0x70u + static_cast<std::uint32_t>(i);
    for (int i = 0; i < CConfigData::kPadEntryCount; ++i)
        record.PadButtonAssign[i] = 11 - i % 12;
    for (int i = 0; i < CConfigData::kPlayerCount; ++i)
        record.PlayerAssign[i] = 5 - i % 6;
    record.flags1 = 0x5EADBEEF;
    record.flags2 = 0x0BADF00D;
    record.extra1 = 0x11223344;
    record.extra2 = 0x55667788;
    record.extra3 = 0x99AABBCC;
}

SavedFormat SaveUnhindered(const GameDir& dir, const CConfigData& record) {
    SavedFormat saved;
    EXPECT_EQ(record.SaveConfig(), 1);
    EXPECT_EQ(record.SaveConfig2(), 1);
    saved.config = dir.Read("config.dat");
    saved.config2 = dir.Read("config2.dat");
    EXPECT_EQ(saved.config.size(), 192u);
    EXPECT_EQ(saved.config2.size(), 28u);
    std::filesystem::remove(dir.SystemPath("config.dat"));
    std::filesystem::remove(dir.SystemPath("config2.dat"));
    return saved;
}

Bytes OldFile(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    from = std::min(from, bytes.size());
    // For a 10-byte input with from 12 and to 5, both become 10 and the slice is empty.
    to = std::min(std::max(to, from), bytes.size());
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

EditedRecordTest::EditedRecordTest() {
    EditEverything(record);
    fresh = SaveUnhindered(dir, record);
}

const Bytes& EditedRecordTest::Fresh(const std::string& name) const {
    // Any name other than "config.dat" returns the config2 bytes.
    return name == "config.dat" ? fresh.config : fresh.config2;
}
