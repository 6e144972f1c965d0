// --version: the project version, on its own or beside other options and commands, and
// never a file touched: the folder is not even looked at.

#include <gtest/gtest.h>

#include "tests/cli/CliRun.h"

namespace {

TEST(Version, PrintsTheProjectVersionAndTouchesNothing) {
    GameDir dir;
    // Files that any load would warn about and any save would rewrite: a short config.dat
    // and a config2.dat of another version.
    dir.Write("config.dat", Bytes{1, 2, 3, 4, 5, 6, 7});
    dir.Write("config2.dat", Config2File(994, 1, 2, 3, 4, 5, 6));
    const DiskState before = ReadDisk(dir);
    const std::vector<std::vector<std::string>> cases = {
        {"--version"},          {"--dir", "no-such-folder", "--version"},
        {"--version", "show"},  {"--version", "set", "FullScreen=1"},
        {"reset", "--version"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const CliResult got = RunCfg(args);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, std::string("quorvel-cfg ") + QV_PROJECT_VERSION + "\n");
        EXPECT_EQ(got.err, "");
        EXPECT_TRUE(ReadDisk(dir) == before) << "a settings file changed";
    }
}

} // namespace
