// A settings file that is there but cannot be used: a folder, FIFO or device in
// its place, or a file the user may not read. The commands that write give one
// line and exit status 1 and write nothing, never the defaults over saved keys;
// the commands that only read warn and show the defaults, as the window does. No
// command hangs. And natively, files copied from a Windows disc in upper case are
// found, not doubled by new lower-case ones.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/cli/CliRun.h"

namespace fs = std::filesystem;

namespace {

struct Obstacle {
    const char* what;
    // Puts the obstacle in place of `file` of `dir`; false when it cannot be
    // made here (a permission as root).
    std::function<bool(const GameDir& dir, const std::string& file)> make;
};

const Obstacle kObstacles[] = {
    {"a folder",
     [](const GameDir& dir, const std::string& file) {
         fs::remove(dir.SystemPath(file));
         return fs::create_directory(dir.SystemPath(file));
     }},
#ifndef _WIN32
    {"a FIFO",
     [](const GameDir& dir, const std::string& file) {
         fs::remove(dir.SystemPath(file));
         return mkfifo(dir.SystemPath(file).c_str(), 0644) == 0;
     }},
    {"a link to /dev/null",
     [](const GameDir& dir, const std::string& file) {
         fs::remove(dir.SystemPath(file));
         fs::create_symlink("/dev/null", dir.SystemPath(file));
         return true;
     }},
    {"a file only its owner may write, not read",
     [](const GameDir& dir, const std::string& file) {
         fs::permissions(dir.SystemPath(file), fs::perms::owner_write);
         return geteuid() != 0; // root reads it all the same
     }},
#endif
};

// Saved settings no default has: written over by defaults, they would show.
void WriteOwnFiles(const GameDir& dir) {
    Bytes config = DefaultConfig();
    for (std::size_t i = 0; i < 16; ++i)
        PutWord(config, 4 * i, 0x41 + static_cast<std::uint32_t>(i));
    config.resize(200, 0x5A);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", Config2(kDefaultFlags1 | 0x08000000, 0xABCDEF40, 1, 2, 3));
}

// The file's bytes, or what it is when it is no regular file (reading a FIFO would
// wait for ever).
std::string Contents(const GameDir& dir, const std::string& file) {
    const fs::file_status status = fs::symlink_status(dir.SystemPath(file));
    if (fs::is_symlink(status))
        return "link to " + fs::read_symlink(dir.SystemPath(file)).u8string();
    if (fs::is_directory(status))
        return "folder";
    if (fs::is_fifo(status))
        return "FIFO";
    return Hex(dir.Read(file));
}

class UnusableFile : public ::testing::TestWithParam<const char*> {};

TEST_P(UnusableFile, CommandsThatWriteStopWithOneLineAndWriteNothing) {
    const std::string file = GetParam();
    std::string exported;
    {
        GameDir source;
        WriteOwnFiles(source);
        exported = RunCfg({"export"}).out;
    }
    for (const Obstacle& obstacle : kObstacles) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"set", "FullScreen=1"}, {"reset"}, {"import", "-"}}) {
            SCOPED_TRACE(file + " is " + obstacle.what + ", " + args[0]);
            GameDir dir;
            WriteOwnFiles(dir);
            if (!obstacle.make(dir, file)) {
                std::cout << "skipped: " << obstacle.what << " (cannot be made here)\n";
                continue;
            }
            const std::string before = Contents(dir, "config.dat") + Contents(dir, "config2.dat");
            const CliResult run = RunCfg(args, exported);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(LineCount(run.err), 1) << run.err;
            EXPECT_NE(run.err.find("system/" + file + " is there but cannot be read"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(Contents(dir, "config.dat") + Contents(dir, "config2.dat"), before);
        }
    }
}

TEST_P(UnusableFile, CommandsThatReadWarnAndShowTheDefaults) {
    const std::string file = GetParam();
    const bool isConfig = file == "config.dat";
    for (const Obstacle& obstacle : kObstacles) {
        SCOPED_TRACE(file + " is " + obstacle.what);
        GameDir dir;
        WriteOwnFiles(dir);
        if (!obstacle.make(dir, file))
            continue;
        const std::string warning =
            "quorvel-cfg: 警告: system/" + file + " の読み込みに失敗しました\n";
        const CliResult get = RunCfg({"get", isConfig ? "key.1.up" : "FullScreen"});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(get.out, isConfig ? "0x26 ↑\n" : "0\n");
        EXPECT_EQ(get.err, warning);
        for (const char* command : {"show", "export"}) {
            const CliResult run = RunCfg({command});
            EXPECT_EQ(run.status, 0) << command << ": " << run.err;
            EXPECT_EQ(run.err, warning) << command;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EitherFile, UnusableFile, ::testing::Values("config.dat", "config2.dat"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "config.dat" ? "Config" : "Config2";
                         });

#ifndef _WIN32

// Upper- and mixed-case names as a copy from a Windows disc has them.
struct Spelling {
    const char* folder;
    const char* config;
    const char* config2;
};
const Spelling kSpellings[] = {
    {"SYSTEM", "CONFIG.DAT", "CONFIG2.DAT"},
    {"System", "Config.Dat", "config2.DAT"},
    {"system", "CONFIG.DAT", "Config2.dat"},
};

TEST(NameCase, FilesInAnotherCaseAreReadAndWrittenNeverDoubled) {
    for (const Spelling& spelling : kSpellings) {
        SCOPED_TRACE(std::string(spelling.folder) + "/" + spelling.config);
        GameDir dir(GameDir::SystemFolder::Missing);
        const fs::path folder = dir.Root() / spelling.folder;
        fs::create_directory(folder);
        Bytes config = DefaultConfig();
        PutWord(config, 0, 0x41); // key.1.up = A
        config.resize(200, 0x5A);
        const Bytes config2 = Config2(kDefaultFlags1, 0xABCDEF40, 1, 2, 3);
        std::ofstream(folder / spelling.config, std::ios::binary)
            .write(reinterpret_cast<const char*>(config.data()),
                   static_cast<std::streamsize>(config.size()));
        std::ofstream(folder / spelling.config2, std::ios::binary)
            .write(reinterpret_cast<const char*>(config2.data()),
                   static_cast<std::streamsize>(config2.size()));

        const CliResult get = RunCfg({"get", "key.1.up"});
        EXPECT_EQ(get.status, 0);
        EXPECT_EQ(get.err, "") << "no load warning";
        EXPECT_EQ(get.out, "0x41 A\n");
        const CliResult set = RunCfg({"set", "FullScreen=1", "key.1.down=B"});
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(set.err, "");

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Root()))
            names.push_back(entry.path().filename().u8string());
        EXPECT_EQ(names, std::vector<std::string>{spelling.folder});
        names.clear();
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != "quorvel-cfg.lock" &&
                entry.path().filename() != "quorvel-cfg.pending")
                names.push_back(entry.path().filename().u8string());
        }
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected{spelling.config, spelling.config2};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << "no second file beside the first";
        std::ifstream in(folder / spelling.config2, std::ios::binary);
        const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(WordAt(written, 4), kDefaultFlags1 | 2u);
        EXPECT_EQ(RunCfg({"get", "key.1.down"}).out, "0x42 B\n");
    }
}

#endif

} // namespace
