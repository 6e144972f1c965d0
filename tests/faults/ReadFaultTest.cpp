// A settings file whose read fails with an I/O error (a bad sector, a network file
// system gone away). The test program's own read() stands in front of the C
// library's: once armed (in a forked child only), a read of the named settings
// file fails with EIO. Such a file is there, with settings nobody could read: a
// command that writes must not put defaults over it.

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "config/SettingsFile.h"
#include "config/SettingsSession.h"
#include "tests/cli/CliRun.h"
#include "tests/faults/FaultHelpers.h"

namespace {

std::string g_failReadOf; // empty: none

bool IsArmedFor(int fd) {
    return !g_failReadOf.empty() && IsSettingsFile(fd, g_failReadOf);
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    if (IsArmedFor(fd)) {
        errno = EIO;
        return -1;
    }
    return syscall(SYS_read, fd, buffer, size);
}

namespace {

void WriteOwnFiles(const GameDir& dir) {
    Bytes config = OldFile(192 + 9);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", Config2(kDefaultFlags1 | 0x08000000, 0xABCDEF40, 1, 2, 3));
}

TEST(ReadFault, AFileThatFailsToReadStopsEveryCommandThatWrites) {
    for (const char* file : {"config.dat", "config2.dat"}) {
        std::string exported;
        {
            GameDir source;
            WriteOwnFiles(source);
            exported = RunCfg({"export"}).out;
        }
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"set", "FullScreen=1"}, {"reset"}, {"import", "-"}}) {
            SCOPED_TRACE(std::string(file) + ", " + args[0]);
            GameDir dir;
            WriteOwnFiles(dir);
            const DiskState before = ReadDisk(dir);
            EXPECT_EQ(InChild([&] {
                          g_failReadOf = file;
                          const CliResult run = RunCfg(args, exported);
                          EXPECT_EQ(run.status, 1);
                          EXPECT_EQ(run.err, "quorvel-cfg: system/" + std::string(file) +
                                                 " is there but cannot be read (Input/output "
                                                 "error); nothing written, so that its settings "
                                                 "are not replaced by defaults\n");
                          return ChildVerdict();
                      }),
                      0);
            EXPECT_TRUE(ReadDisk(dir) == before);
        }
    }
}

TEST(ReadFault, CommandsThatOnlyReadWarnAsForAnyFailedLoad) {
    GameDir dir;
    WriteOwnFiles(dir);
    EXPECT_EQ(InChild([&] {
                  g_failReadOf = "config.dat";
                  const CliResult get = RunCfg({"get", "key.1.up"});
                  EXPECT_EQ(get.status, 0);
                  EXPECT_EQ(get.out, "0x26 ↑\n");
                  EXPECT_EQ(get.err,
                            "quorvel-cfg: 警告: system/config.dat の読み込みに失敗しました\n");
                  CSettingsSession session;
                  CConfigData record;
                  session.Load(record, nullptr);
                  EXPECT_EQ(session.Unreadable(), "system/config.dat is there but cannot be read "
                                                  "(Input/output error)");
                  return ChildVerdict();
              }),
              0);
}

} // namespace
