// config.dat and config2.dat as one file, through a hard or a symbolic link: every
// command refuses the pair with one line naming both and writes nothing (never a value
// "set" that the other half then overwrites); the settings window's save writes neither.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/ConfigData.h"
#include "config/WindowSession.h"
#include "tests/cli/CliRun.h"

namespace fs = std::filesystem;

namespace {

struct LinkedPair {
    const char* what;
    // Makes the second name lead to the first file; false when links cannot be made.
    std::function<bool(const GameDir&)> link;
};

void PrintTo(const LinkedPair& c, std::ostream* os) {
    *os << c.what;
}

bool Linked(const std::function<void(std::error_code&)>& make) {
    std::error_code ec;
    make(ec);
    return !ec;
}

const LinkedPair kPairs[] = {
    {"config.dat a hard link to config2.dat",
     [](const GameDir& dir) {
         return Linked([&](std::error_code& ec) {
             fs::create_hard_link(dir.SystemPath("config2.dat"), dir.SystemPath("config.dat"), ec);
         });
     }},
    {"config.dat a symbolic link to config2.dat",
     [](const GameDir& dir) {
         return Linked([&](std::error_code& ec) {
             fs::create_symlink("config2.dat", dir.SystemPath("config.dat"), ec);
         });
     }},
    {"config2.dat a symbolic link to config.dat",
     [](const GameDir& dir) {
         fs::rename(dir.SystemPath("config2.dat"), dir.SystemPath("config.dat"));
         return Linked([&](std::error_code& ec) {
             fs::create_symlink("config.dat", dir.SystemPath("config2.dat"), ec);
         });
     }},
};

class OneFilePair : public ::testing::TestWithParam<LinkedPair> {};

TEST_P(OneFilePair, IsRefusedByEveryCommandWithOneLineAndNothingWritten) {
    GameDir dir;
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    if (!GetParam().link(dir))
        GTEST_SKIP() << "no links here";
    const Bytes before = dir.Read("config2.dat");
    const char* const kLine = "system/config.dat and system/config2.dat are one file";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"set", "key.1.up=Z"}, {"reset"}, {"get", "key.1.up"}, {"show"}, {"export"}}) {
        SCOPED_TRACE(args[0]);
        const CliResult run = RunCfg(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(kLine), std::string::npos) << run.err;
        const bool writes = args[0] == "set" || args[0] == "reset";
        EXPECT_EQ(run.err.find("nothing written") != std::string::npos, writes) << run.err;
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(before));
    }
    // The window's save on close writes neither, and says both failed.
    CConfigData window;
    CWindowSession session(window);
    session.LoadAtStart();
    window.SetFullScreen(1);
    const CSettingsSession::SaveResult saved = session.SaveOnClose([] { return false; }).saved;
    EXPECT_FALSE(saved.written);
    EXPECT_TRUE(saved.configFailed && saved.config2Failed);
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(before));
}

INSTANTIATE_TEST_SUITE_P(Links, OneFilePair, ::testing::ValuesIn(kPairs));

TEST(OneFilePair, TwoFilesWithTheSameBytesAreTwoFiles) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const CliResult set = RunCfg({"set", "key.1.up=Z"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), 0x5Au);
}

// A dangling link of one name to the other, neither file there: the names are one file
// only once a save's first open made it. The window's close sees it with both open, says
// so, and leaves nothing behind.
TEST(OneFilePair, ADanglingLinkIsMetByTheWindowsCloseWithBothFilesOpen) {
    for (const bool config2IsTheLink : {true, false}) {
        SCOPED_TRACE(config2IsTheLink ? "config2.dat -> config.dat" : "config.dat -> config2.dat");
        GameDir dir;
        const char* link = config2IsTheLink ? "config2.dat" : "config.dat";
        const char* target = config2IsTheLink ? "config.dat" : "config2.dat";
        std::error_code ec;
        fs::create_symlink(target, dir.SystemPath(link), ec);
        if (ec)
            GTEST_SKIP() << "no links here";
        CConfigData window;
        CWindowSession session(window);
        session.LoadAtStart();
        window.SetFullScreen(1);
        const CWindowSession::CloseResult closed = session.SaveOnClose([] { return false; });
        session.AtExit();
        EXPECT_FALSE(closed.saved.written);
        EXPECT_TRUE(closed.saved.oneFile);
        EXPECT_FALSE(dir.Exists(target)) << "the file the first open made is gone again";
        EXPECT_TRUE(fs::is_symlink(dir.SystemPath(link)));
    }
}

} // namespace
