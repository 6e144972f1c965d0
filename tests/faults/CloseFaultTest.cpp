// A close() that reports an error, as NFS and FUSE file systems do when a write
// they had accepted did not reach the disk. The test program's own close() stands
// in front of the C library's for the store: once armed (in a forked child only),
// it closes a settings file for real and then reports EIO, as Linux does.

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "tests/faults/FaultHelpers.h"

namespace {

// The file name whose close fails; empty: none.
std::string g_failCloseOf;

bool IsArmedFor(int fd) {
    return !g_failCloseOf.empty() && IsSettingsFile(fd, g_failCloseOf);
}

} // namespace

extern "C" int close(int fd) {
    const bool fail = IsArmedFor(fd);
    const long closed = syscall(SYS_close, fd);
    if (fail && closed == 0) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(closed);
}

namespace {

struct CloseCase {
    const char* name;
    std::size_t formatLength;
    std::int32_t (CConfigData::*save)() const;
};
const CloseCase kFiles[] = {
    {"config.dat", 192, &CConfigData::SaveConfig},
    {"config2.dat", 28, &CConfigData::SaveConfig2},
};

class CloseFaultTest : public EditedRecordTest {
  protected:
    // The save's result in a child whose close of `file` fails.
    int SaveWithFailingClose(const CloseCase& file) const {
        return InChild([&] {
            g_failCloseOf = file.name;
            return (record.*file.save)();
        });
    }
};

TEST_F(CloseFaultTest, AFailedCloseFailsTheSaveAndAFileItCreatedIsRemoved) {
    for (const CloseCase& file : kFiles) {
        for (bool existed : {false, true}) {
            SCOPED_TRACE(std::string(file.name) +
                         (existed ? ", over an old file" : ", first save"));
            std::filesystem::remove(dir.SystemPath(file.name));
            const Bytes old = OldFile(file.formatLength + 37);
            if (existed)
                dir.Write(file.name, old);

            EXPECT_EQ(SaveWithFailingClose(file), 0);
            if (existed) {
                // In place, as every save: what the system kept is not ours to undo.
                Bytes expected = Fresh(file.name);
                const Bytes tail = Slice(old, file.formatLength, old.size());
                expected.insert(expected.end(), tail.begin(), tail.end());
                EXPECT_EQ(Hex(dir.Read(file.name)), Hex(expected));
            } else {
                EXPECT_FALSE(dir.Exists(file.name));
            }
            // The next save, on a file system that behaves again, goes through.
            EXPECT_EQ((record.*file.save)(), 1);
            EXPECT_EQ(dir.Read(file.name).size(), existed ? old.size() : file.formatLength);
        }
    }
}

TEST_F(CloseFaultTest, OnlyTheFileWhoseCloseFailedIsReported) {
    // The two saves are independent: the window shows one error box, not two.
    for (const CloseCase& failing : kFiles) {
        SCOPED_TRACE(failing.name);
        for (const CloseCase& file : kFiles)
            std::filesystem::remove(dir.SystemPath(file.name));
        const int both = InChild([&] {
            g_failCloseOf = failing.name;
            return (record.SaveConfig() << 1) | record.SaveConfig2();
        });
        const bool configFailed = std::string(failing.name) == "config.dat";
        EXPECT_EQ(both, configFailed ? 1 : 2);
        EXPECT_EQ(dir.Exists("config.dat"), !configFailed);
        EXPECT_EQ(dir.Exists("config2.dat"), configFailed);
    }
}

TEST_F(CloseFaultTest, AGuardedSaveWhoseCloseFailsSaysTheNextRunCompletesIt) {
    // A failed write after the save's record was made: the record stays, so every
    // later load reads the pair that save meant, and the result says so.
    for (const CloseCase& failing : kFiles) {
        SCOPED_TRACE(failing.name);
        dir.Write("config.dat", OldFile(192));
        dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        const int said = InChild([&] {
            CSettingsSession session;
            std::string reason;
            if (!session.Lock(CSettingsSession::Use::Write, CPatience(), reason))
                return 2;
            g_failCloseOf = failing.name;
            const CSettingsSession::SaveResult result = session.SaveBoth(record, nullptr);
            return !result.written && result.completesLater ? 0 : 1;
        });
        EXPECT_EQ(said, 0);
        CSettingsSession session;
        CConfigData next;
        session.Load(next, nullptr);
        unsigned char config[CConfigData::kConfigLength];
        next.ConfigImage(config);
        EXPECT_EQ(Hex(Bytes(config, config + sizeof config)), Hex(fresh.config));
        EXPECT_EQ(next.flags1, record.flags1);
    }
}

TEST_F(CloseFaultTest, LoadsDoNotCareAboutTheirClose) {
    // A read that got all its bytes is a read, whatever the close says after it.
    dir.Write("config.dat", fresh.config);
    dir.Write("config2.dat", fresh.config2);
    const int loaded = InChild([&] {
        g_failCloseOf = "config.dat";
        CConfigData onDisk;
        onDisk.LoadAll();
        return onDisk.ConfigLoaded * 2 + onDisk.Config2Loaded;
    });
    EXPECT_EQ(loaded, 3);
}

} // namespace
