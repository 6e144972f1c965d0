// SIGINT or SIGTERM in the middle of a save. The test program's own write() and
// close() stand in front of the C library's: once armed (in a forked child only),
// the n-th of them on a settings file first sends the signal to the process, as a
// Ctrl+C or a kill would arrive at that moment. Step by step through every write
// and close of the save, the files must come out whole: each one old or new,
// never cut short, and a command line run writes both or neither. The signal
// still ends the process, once the save is over.

#include <fcntl.h>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/Cli.h"
#include "tests/cli/CliRun.h"
#include "tests/faults/FaultHelpers.h"

namespace {

int g_signal = 0; // 0: not armed
int g_step = -1;  // the write or close on a settings file that meets the signal
int g_stepsSeen = 0;

// A settings file open for writing: the loads' closes are no step of a save.
bool IsSettingsFileBeingSaved(int fd) {
    return (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY &&
           (IsSettingsFile(fd, "config.dat") || IsSettingsFile(fd, "config2.dat"));
}

void SignalIfThisIsTheStep(int fd) {
    if (g_signal != 0 && IsSettingsFileBeingSaved(fd) && g_stepsSeen++ == g_step)
        kill(getpid(), g_signal);
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
    SignalIfThisIsTheStep(fd);
    return syscall(SYS_write, fd, buffer, size);
}

extern "C" int close(int fd) {
    SignalIfThisIsTheStep(fd);
    return static_cast<int>(syscall(SYS_close, fd));
}

namespace {

constexpr std::size_t kTail = 37;

// Old files with tails, as a player's folder has them.
void WriteOldFiles(const GameDir& dir) {
    dir.Write("config.dat", OldFile(192 + kTail));
    Bytes config2 = Config2(kDefaultFlags1, 0xABCDEF40, 1, 2, 3);
    const Bytes tail = OldFile(kTail);
    config2.insert(config2.end(), tail.begin(), tail.end());
    dir.Write("config2.dat", config2);
}

struct SignalCase {
    int signal;
    const char* name;
};
const SignalCase kSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};

// Runs `save` in a child with `signal` sent at step `step`. The child's exit
// status: 128 + the signal when it was sent (and acted on), else save's own.
int SaveMeetingSignal(int signal, int step, const std::function<int()>& save) {
    return InChild([&] {
        g_signal = signal;
        g_step = step;
        return save();
    });
}

TEST(SignalDuringASave, TheCommandLineWritesBothFilesWholeOrNeither) {
    GameDir reference;
    WriteOldFiles(reference);
    ASSERT_EQ(RunCfg({"set", "FullScreen=1", "key.1.up=F1"}).status, 0);
    const DiskState updated = ReadDisk(reference);

    for (const SignalCase& s : kSignals) {
        int step = 0;
        for (;; ++step) {
            SCOPED_TRACE(std::string(s.name) + " at step " + std::to_string(step));
            GameDir dir;
            WriteOldFiles(dir);
            const int status = SaveMeetingSignal(s.signal, step, [] {
                return RunCfg({"set", "FullScreen=1", "key.1.up=F1"}).status;
            });
            if (status == 0)
                break; // the save has fewer steps: every one was met
            EXPECT_EQ(status, 128 + s.signal) << "the signal still ends the run";
            const DiskState after = ReadDisk(dir);
            EXPECT_EQ(Hex(after.config), Hex(updated.config));
            EXPECT_EQ(Hex(after.config2), Hex(updated.config2));
        }
        EXPECT_EQ(step, 4) << "one write and a close for each file";
    }
}

TEST(SignalDuringASave, TheStoresSavesEachLeaveTheirFileWhole) {
    // The window's order: config.dat, then config2.dat, each saved on its own.
    GameDir dir;
    CConfigData record;
    EditEverything(record);
    const SavedFormat fresh = SaveUnhindered(dir, record);
    WriteOldFiles(dir);
    const DiskState old = ReadDisk(dir);
    auto withTail = [](Bytes format, const Bytes& before) {
        format.insert(format.end(), before.begin() + static_cast<std::ptrdiff_t>(format.size()),
                      before.end());
        return format;
    };
    const Bytes newConfig = withTail(fresh.config, old.config);
    const Bytes newConfig2 = withTail(fresh.config2, old.config2);

    for (const SignalCase& s : kSignals) {
        for (bool firstSave : {true, false}) {
            int step = 0;
            for (;; ++step) {
                SCOPED_TRACE(std::string(s.name) + " at step " + std::to_string(step) +
                             (firstSave ? " of a first save" : " over old files"));
                if (firstSave) {
                    std::filesystem::remove(dir.SystemPath("config.dat"));
                    std::filesystem::remove(dir.SystemPath("config2.dat"));
                } else {
                    WriteOldFiles(dir);
                }
                const int status = SaveMeetingSignal(s.signal, step, [&] {
                    record.SaveConfig();
                    record.SaveConfig2();
                    return 0;
                });
                if (status == 0)
                    break;
                EXPECT_EQ(status, 128 + s.signal);
                // The file whose save met the signal is whole; the run ended
                // right after it, before the other one's save began.
                const bool inConfig = step < 2;
                const DiskState after = ReadDisk(dir);
                EXPECT_EQ(Hex(after.config), Hex(firstSave ? fresh.config : newConfig));
                if (inConfig)
                    EXPECT_EQ(Hex(after.config2), Hex(firstSave ? Bytes() : old.config2));
                else
                    EXPECT_EQ(Hex(after.config2), Hex(firstSave ? fresh.config2 : newConfig2));
            }
            EXPECT_EQ(step, 4) << "one write and a close for each file";
        }
    }
}

} // namespace
