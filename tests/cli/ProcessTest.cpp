// The real program as separate processes: output that cannot be written, and
// many runs on one game folder at once. Natively and, in the Windows build, the
// Windows program under Wine.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "tests/cli/CfgProcess.h"
#include "tests/support/ShortPatience.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Files with something in every corner: tails past both formats, game bits.
void WriteBaseFiles(const GameDir& dir) {
    Bytes config = DefaultConfig();
    config.resize(200, 0x5A);
    Bytes config2 = Config2(kDefaultFlags1 | 0x08000000, 0xABCDEF40, 1, 2, 3);
    config2.resize(40, 0xE7);
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
}

std::vector<std::string> InFolder(const GameDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir.Root().u8string()});
    return args;
}

struct OutputCase {
    std::vector<std::string> args;
    bool writes; // set: the files are written before the output fails
};

const OutputCase kOutputCases[] = {
    {{"show"}, false},          {{"show", "--json"}, false},     {{"get", "FullScreen"}, false},
    {{"export"}, false},        {{"set", "FullScreen=1"}, true}, {{"--help"}, false},
    {{"set", "--help"}, false},
};

// The system folder as it stands: each entry's bytes, or where a link leads; the lock
// file left out (a run may make it).
std::map<std::string, std::string> FolderState(const GameDir& dir) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Root() / "system")) {
        const std::string name = entry.path().filename().u8string();
        if (name == "quorvel-cfg.lock")
            continue;
        state[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).u8string()
                                         : Hex(dir.Read(name));
    }
    return state;
}

// The two names made one file, with or without the file there: a writer opens both and
// must see that they are one before it writes either. A dangling link is made whole by
// the first open, so a check of the names before the opens finds nothing to refuse.
struct LinkCase {
    const char* what;
    std::function<void(const GameDir&, std::error_code&)> make;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.what;
}

const LinkCase kLinkCases[] = {
    {"config2.dat a dangling link to config.dat",
     [](const GameDir& dir, std::error_code& ec) {
         std::filesystem::create_symlink("config.dat", dir.SystemPath("config2.dat"), ec);
     }},
    {"config.dat a dangling link to config2.dat",
     [](const GameDir& dir, std::error_code& ec) {
         std::filesystem::create_symlink("config2.dat", dir.SystemPath("config.dat"), ec);
     }},
    {"config2.dat a symbolic link to config.dat",
     [](const GameDir& dir, std::error_code& ec) {
         dir.Write("config.dat", DefaultConfig());
         std::filesystem::create_symlink("config.dat", dir.SystemPath("config2.dat"), ec);
     }},
    {"config.dat a hard link to config2.dat",
     [](const GameDir& dir, std::error_code& ec) {
         dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
         std::filesystem::create_hard_link(dir.SystemPath("config2.dat"),
                                           dir.SystemPath("config.dat"), ec);
     }},
};

class LinkedNames : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedNames, EveryWriterRefusesWithOneLineAndWritesNothing) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"set", "key.1.up=Z"}, {"reset"}}) {
        SCOPED_TRACE(args[0]);
        GameDir dir;
        std::error_code ec;
        GetParam().make(dir, ec);
        if (ec)
            GTEST_SKIP() << "no links here: " << ec.message();
        const auto before = FolderState(dir);
        CfgProcess run(InFolder(dir, args), StdoutTo::Capture, dir.Root());
        ASSERT_TRUE(run.Started());
        const CliResult result = run.Wait();
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_NE(result.err.find("are one file"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing written"), std::string::npos) << result.err;
        EXPECT_EQ(FolderState(dir), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedNames, ::testing::ValuesIn(kLinkCases));

TEST(RealProgram, PrintsWhenItsOutputCanBeWritten) {
    // The other half of the next test: the same commands succeed and print.
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        GameDir dir;
        WriteBaseFiles(dir);
        CfgProcess run(InFolder(dir, c.args), StdoutTo::Capture, dir.Root());
        ASSERT_TRUE(run.Started());
        const CliResult result = run.Wait();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out, "");
        EXPECT_EQ(result.err, "");
    }
}

const char* NameOf(StdoutTo to) {
    switch (to) {
    case StdoutTo::Failing:
        return "failing";
    case StdoutTo::Closed:
        return "closed";
    case StdoutTo::Broken:
        return "a pipe nobody reads";
    case StdoutTo::Capture:
        break;
    }
    return "captured";
}

TEST(RealProgram, OutputThatCannotBeWrittenFailsWithOneLine) {
    for (StdoutTo to : {StdoutTo::Failing, StdoutTo::Closed, StdoutTo::Broken}) {
        for (const OutputCase& c : kOutputCases) {
            SCOPED_TRACE(std::string(NameOf(to)) + ": " + c.args[0] + " " +
                         (c.args.size() > 1 ? c.args[1] : ""));
            GameDir dir;
            WriteBaseFiles(dir);
            const DiskState before = ReadDisk(dir);
            CfgProcess run(InFolder(dir, c.args), to, dir.Root());
            ASSERT_TRUE(run.Started());
            const CliResult result = run.Wait();
            EXPECT_EQ(result.status, 1) << "not killed by a signal, and not 0";
            EXPECT_EQ(LineCount(result.err), 1) << result.err;
            EXPECT_EQ(result.err.rfind("quorvel-cfg: cannot write to standard output", 0), 0u)
                << result.err;
            const bool saidSaved =
                result.err.find("(both settings files were written)") != std::string::npos;
            EXPECT_EQ(saidSaved, c.writes) << result.err;
            if (!c.writes)
                EXPECT_TRUE(ReadDisk(dir) == before);
            else // saved, only the report of it was lost
                EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 0x08000000 | 2u);
        }
    }
}

TEST(RealProgram, StandardInputIsReadToItsLastByte) {
    // Text mode would end the input at a Ctrl-Z (Windows) and take the export
    // before it for the whole document: what follows must be read and rejected.
    GameDir dir;
    WriteBaseFiles(dir);
    const std::string exported = RunCfg({"export"}).out;
    const std::string flag = "\"FullScreen\": 0";
    ASSERT_NE(exported.find(flag), std::string::npos);
    std::string changed = exported;
    changed.replace(changed.find(flag), flag.size(), "\"FullScreen\": 1");
    const DiskState before = ReadDisk(dir);
    for (const std::string tail : {"\x1a", "\x1a{\"junk\": 1}\n", "\r\n\x1a\r\n"}) {
        SCOPED_TRACE(Hex(Bytes(tail.begin(), tail.end())));
        const std::filesystem::path input = dir.Root() / "input.json";
        std::ofstream(input, std::ios::binary) << changed << tail;
        CfgProcess run(InFolder(dir, {"import", "-"}), StdoutTo::Capture, dir.Root(), Start::Now,
                       input);
        ASSERT_TRUE(run.Started());
        const CliResult result = run.Wait();
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_TRUE(ReadDisk(dir) == before);
    }
    // The same document whole goes in.
    const std::filesystem::path input = dir.Root() / "input.json";
    std::ofstream(input, std::ios::binary) << changed;
    CfgProcess run(InFolder(dir, {"import", "-"}), StdoutTo::Capture, dir.Root(), Start::Now,
                   input);
    EXPECT_EQ(run.Wait().status, 0);
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 0x08000000 | 2u);
}

// Runs on one folder at once, each changing a setting of its own: the sixteen
// keys, the twenty-four pad buttons and eight flag fields, in both files.
std::vector<std::string> DistinctAssignments() {
    std::vector<std::string> assignments;
    const char* const actions[] = {"up", "down", "left", "right", "A", "B", "C", "D"};
    int function = 1;
    for (const char* action : actions) {
        for (int keyboard = 1; keyboard <= 2; ++keyboard)
            assignments.push_back("key." + std::to_string(keyboard) + "." + action + "=F" +
                                  std::to_string(function++));
    }
    const char* const buttons[] = {"A", "B", "C", "D"};
    for (int button = 0; button < 4; ++button) {
        for (int pad = 1; pad <= 6; ++pad)
            assignments.push_back("pad." + std::to_string(pad) + "." + buttons[button] + "=" +
                                  std::to_string(12 - button));
    }
    for (const char* flag : {"SmallScreen=1", "FullScreen=1", "DebugMode=1", "NoAlphaTest=1",
                             "IgnoreErrors=1", "LogInfo=1", "LogDebug=1", "ScreenshotFormat=BMP"})
        assignments.push_back(flag);
    return assignments;
}

TEST(RealProgram, ManyRunsAtOnceOnOneFolderLoseNoChange) {
    const std::vector<std::string> assignments = DistinctAssignments();
    ASSERT_GE(assignments.size(), 16u);

    // What the same changes give one after the other, in this process.
    GameDir sequential;
    WriteBaseFiles(sequential);
    for (const std::string& assignment : assignments)
        ASSERT_EQ(RunCfg({"set", assignment}).status, 0) << assignment;
    const DiskState expected = ReadDisk(sequential);

    GameDir dir;
    WriteBaseFiles(dir);
    // All created first and let go together, so that their reads and writes meet.
    std::vector<std::unique_ptr<CfgProcess>> runs;
    for (const std::string& assignment : assignments)
        runs.push_back(std::make_unique<CfgProcess>(InFolder(dir, {"set", assignment}),
                                                    StdoutTo::Capture, dir.Root(), Start::Held));
    for (auto& run : runs)
        run->Release();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(assignments[i]);
        ASSERT_TRUE(runs[i]->Started());
        const CliResult result = runs[i]->Wait();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(LineCount(result.out), 1) << result.out;
    }
    const DiskState after = ReadDisk(dir);
    EXPECT_EQ(Hex(after.config), Hex(expected.config));
    EXPECT_EQ(Hex(after.config2), Hex(expected.config2));
    // By name, for a readable failure: every change is there.
    const auto document = nlohmann::json::parse(RunCfg({"export"}).out);
    const auto reference =
        nlohmann::json::parse(RunCfg({"--dir", sequential.Root().u8string(), "export"}).out);
    for (const std::string& assignment : assignments) {
        const std::string name = assignment.substr(0, assignment.find('='));
        EXPECT_EQ(document.at(name), reference.at(name)) << name << " lost";
    }
}

#ifdef _WIN32

// Another program's unshared hold on a settings file, as the game's or the
// settings window's while it reads or writes.
class HeldFile {
  public:
    explicit HeldFile(const std::filesystem::path& path)
        : m_handle(CreateFileW(path.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(m_handle, INVALID_HANDLE_VALUE);
    }
    ~HeldFile() { Let(); }
    void Let() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE m_handle;
};

// Keys no default has, so defaults written over them would show.
void WriteOwnKeys(const GameDir& dir) {
    WriteBaseFiles(dir);
    Bytes config = dir.Read("config.dat");
    for (std::size_t i = 0; i < 16; ++i)
        PutWord(config, 4 * i, 0x41 + static_cast<std::uint32_t>(i));
    dir.Write("config.dat", config);
}

TEST(RealProgram, AFileHeldOpenByAnotherProgramIsWaitedForNeverReplacedByDefaults) {
    GameDir dir;
    WriteOwnKeys(dir);
    const DiskState before = ReadDisk(dir);
    HeldFile game(dir.SystemPath("config.dat"));
    CfgProcess run(InFolder(dir, {"set", "FullScreen=1"}), StdoutTo::Capture, dir.Root());
    ASSERT_TRUE(run.Started());
    // Most likely the run meets the held file in this pause; if it comes only
    // later, the outcome must be the same.
    Sleep(1500);
    game.Let();
    const CliResult result = run.Wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "no load warning: the file was read once it was free";
    EXPECT_EQ(result.out, "FullScreen = 1\n");
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(before.config));
    EXPECT_EQ(WordAt(dir.Read("config2.dat"), 4), kDefaultFlags1 | 0x08000000 | 2u);
}

TEST(RealProgram, AFileHeldOpenForGoodEndsTheRunWithOneLineAndNothingWritten) {
    const ShortPatience patience;
    GameDir dir;
    WriteOwnKeys(dir);
    const DiskState before = ReadDisk(dir);
    HeldFile game(dir.SystemPath("config.dat"));
    CfgProcess run(InFolder(dir, {"set", "FullScreen=1"}), StdoutTo::Capture, dir.Root());
    ASSERT_TRUE(run.Started());
    const CliResult result = run.Wait();
    game.Let();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("kept the settings files open"), std::string::npos) << result.err;
    EXPECT_TRUE(ReadDisk(dir) == before);
}

// Every command that writes, while another program holds one file for good: it
// waits, gives up, and has written neither file, not even the free one.
struct HeldCase {
    std::vector<std::string> args;
    const char* held;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.args[0] << " while " << c.held << " is held";
}

class HeldForGood : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldForGood, NeitherFileIsWritten) {
    const HeldCase& c = GetParam();
    const ShortPatience patience;
    GameDir dir;
    WriteOwnKeys(dir);
    const std::filesystem::path input = dir.Root() / "input.json";
    std::ofstream(input, std::ios::binary) << RunCfg({"export"}).out;
    // Changed after the export, so that the import would change them back.
    RunCfg({"set", "key.1.up=F1", "FullScreen=1"});
    const DiskState before = ReadDisk(dir);
    HeldFile game(dir.SystemPath(c.held));
    CfgProcess run(InFolder(dir, c.args), StdoutTo::Capture, dir.Root(), Start::Now, input);
    ASSERT_TRUE(run.Started());
    const CliResult result = run.Wait();
    game.Let();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_TRUE(ReadDisk(dir) == before);
}

INSTANTIATE_TEST_SUITE_P(Commands, HeldForGood,
                         ::testing::Values(HeldCase{{"set", "FullScreen=0"}, "config.dat"},
                                           HeldCase{{"set", "FullScreen=0"}, "config2.dat"},
                                           HeldCase{{"reset"}, "config.dat"},
                                           HeldCase{{"reset"}, "config2.dat"},
                                           HeldCase{{"import", "-"}, "config.dat"},
                                           HeldCase{{"import", "-"}, "config2.dat"}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return info.param.args[0] +
                                    (std::string(info.param.held) == "config.dat" ? "_Config"
                                                                                  : "_Config2");
                         });

#endif

} // namespace
