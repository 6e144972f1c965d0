#pragma once
// Fault injection for the store's file work. Every fault is raised in a forked
// child, so limits and mounts die with it and never reach the test runner.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <string>

#include "config/ConfigData.h"
#include "tests/support/GameDir.h"

// Exit status of a child that could not set its fault up (no namespaces here).
constexpr int kFaultUnavailable = 77;

// Runs `body` in a forked child and returns its result as the child's exit
// status (128 + signal when it was killed). EXPECTs inside the child print there;
// a body that uses them returns ChildVerdict().
int InChild(const std::function<int()>& body);
int ChildVerdict();

// In an interposed system call: whether `fd` is open on `name` ("config.dat") of
// a game folder's system folder.
bool IsSettingsFile(int fd, const std::string& name);

// In the child: files may grow to `limit` bytes; a write past it moves what fits
// and then fails with EFBIG instead of killing the process.
void LimitFileSize(rlim_t limit);

// In the child: a private mount namespace (through a user namespace when not
// privileged) with a tmpfs of `options` mounted on `dir`. False when the kernel
// or the container refuses.
bool MountPrivateTmpfs(const std::string& dir, const std::string& options);

// In the child, on such a tmpfs under system/: fills it to the last byte
// (system/filler).
void FillDisk();

// Every field of `record` set to a recognisable value no default or test file has.
void EditEverything(CConfigData& record);

// What a save of `record` writes, taken from an unhindered save in `dir` (the
// trailing word of config2.dat is the store's own). The files are removed again.
struct SavedFormat {
    Bytes config;
    Bytes config2;
};
SavedFormat SaveUnhindered(const GameDir& dir, const CConfigData& record);

// `length` bytes of a file that was there before: distinct, none equal to a
// record byte by accident of a fixed fill.
Bytes OldFile(std::size_t length);

// Bytes [from, to) of `bytes`, clamped to its size.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to);

// The fixture of the fault tests: a game folder, a record with every field edited, and
// what an unhindered save of that record writes.
class EditedRecordTest : public ::testing::Test {
  protected:
    EditedRecordTest();
    // What the unhindered save wrote to `name` ("config.dat" or "config2.dat").
    const Bytes& Fresh(const std::string& name) const;

    GameDir dir;
    CConfigData record;
    SavedFormat fresh;
};
