// --version: the project version, on its own or beside other options, and never a file
// touched (the folder is not even looked at).

#include <gtest/gtest.h>

#include "tests/cli/CliRun.h"

namespace {

TEST(Version, PrintsTheProjectVersionAndTouchesNothing) {
    GameDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"--version"},
        {"--dir", "no-such-folder", "--version"},
        {"--version", "show"},
    };
    for (const auto& args : cases) {
        const CliResult got = RunCfg(args);
        EXPECT_EQ(got.status, 0) << args.size();
        EXPECT_EQ(got.out, std::string("quorvel-cfg ") + QV_PROJECT_VERSION + "\n");
        EXPECT_EQ(got.err, "");
    }
    EXPECT_FALSE(dir.Exists("config.dat"));
    EXPECT_FALSE(dir.Exists("config2.dat"));
}

}  // namespace
