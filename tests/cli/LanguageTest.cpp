// quorvel-cfg in either language: names and list words are read in Japanese and in
// English whatever the setting; --lang en or QUORVEL_CONFIG_LANG=en prints the English key
// names and pad buttons, and otherwise the output stays as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/cli/CliRun.h"

namespace {

// QUORVEL_CONFIG_LANG for one test, taken away again afterwards.
class LanguageVariable {
  public:
    // Null means not set; the destructor always removes the variable, so no value leaks into later
    // tests.
    explicit LanguageVariable(const char* value) { Set(value); }
    ~LanguageVariable() { Set(nullptr); }

  private:
    static void Set(const char* value) {
#ifdef _WIN32
        // An empty value given to _putenv_s removes the variable, so null becomes "".
        _putenv_s("QUORVEL_CONFIG_LANG", value ? value : "");
#else
        if (value)
            setenv("QUORVEL_CONFIG_LANG", value, 1);
        else
            unsetenv("QUORVEL_CONFIG_LANG");
#endif
    }
};

void WriteFiles(const GameDir& dir) {
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
}

// Key(i) is the byte offset of key word i in config.dat, 4 bytes per word: Key(7) = 28.
constexpr std::size_t Key(int index) {
    return 4 * static_cast<std::size_t>(index);
}
// Pad words follow the 16 key words: Pad(8) = 64 + 32 = 96.
constexpr std::size_t Pad(int index) {
    return 64 + 4 * static_cast<std::size_t>(index);
}

// Each name, English or Japanese, must store the same code with no --lang, with --lang en and with
// --lang ja; "Button 12", "button12" and "ボタン12" all store 11.
TEST(CliLanguage, NamesAreReadInBothLanguagesWhateverTheSetting) {
    const struct {
        const char* assignment;
        std::size_t offset;
        std::uint32_t stored;
    } cases[] = {
        {"key.1.up=Left Shift", Key(0), 0xA0},
        {"key.1.up=左Shift", Key(0), 0xA0},
        {"key.2.right=space", Key(7), 0x20},
        {"key.2.right=スペース", Key(7), 0x20},
        {"key.1.down=Num Enter", Key(2), 0x6C},
        {"key.1.down=テンキー[Enter]", Key(2), 0x6C},
        {"key.1.left=num 5", Key(4), 0x65},
        {"key.2.A=Right", Key(9), 0x27},
        {"key.2.B=→", Key(11), 0x27},
        {"key.1.C=Kana", Key(12), 0x15},
        {"key.1.D=Apps", Key(14), 0x5D},
        {"pad.3.B=Button 12", Pad(1 * 6 + 2), 11},
        {"pad.3.B=button12", Pad(1 * 6 + 2), 11},
        {"pad.3.B=ボタン12", Pad(1 * 6 + 2), 11},
    };
    // The empty entry runs without --lang at all.
    const std::vector<std::vector<std::string>> settings = {{}, {"--lang", "en"}, {"--lang", "ja"}};
    for (const auto& lang : settings) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.assignment) + (lang.empty() ? "" : " --lang " + lang[1]));
            // A fresh folder with default files for each run, so no set sees an earlier one's
            // value.
            GameDir dir;
            WriteFiles(dir);
            std::vector<std::string> args = lang;
            args.push_back("set");
            args.push_back(c.assignment);
            const CliResult result = RunCfg(args);
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(WordAt(dir.Read("config.dat"), c.offset), c.stored);
        }
    }
}

TEST(CliLanguage, EnglishNamesArePrintedOnlyWhenAskedFor) {
    GameDir dir;
    WriteFiles(dir);
    // Stores 0xA0 in key.1.up and button 3 in pad.1.A once; every case below only reads them.
    ASSERT_EQ(RunCfg({"set", "key.1.up=Left Shift", "pad.1.A=3"}).status, 0);
    const struct {
        const char* what;
        const char* variable; // null: not set
        std::vector<std::string> args;
        const char* key;
        const char* pad;
    } cases[] = {
        {"default", nullptr, {}, "0xA0 左Shift", "ボタン3"},
        {"--lang en", nullptr, {"--lang", "en"}, "0xA0 Left Shift", "Button 3"},
        {"--lang EN", nullptr, {"--lang", "EN"}, "0xA0 Left Shift", "Button 3"},
        {"variable en", "en", {}, "0xA0 Left Shift", "Button 3"},
        {"--lang ja over the variable", "en", {"--lang", "ja"}, "0xA0 左Shift", "ボタン3"},
        {"--lang en over the variable", "ja", {"--lang", "en"}, "0xA0 Left Shift", "Button 3"},
        {"variable ja", "ja", {}, "0xA0 左Shift", "ボタン3"},
    };
    // variable lives for one iteration only, so each case starts with the variable set as it says
    // or absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LanguageVariable variable(c.variable);
        std::vector<std::string> get = c.args;
        get.insert(get.end(), {"get", "key.1.up"});
        EXPECT_EQ(RunCfg(get).out, std::string(c.key) + "\n");
        std::vector<std::string> show = c.args;
        show.push_back("show");
        const std::map<std::string, std::string> values = ShowValues(RunCfg(show).out);
        EXPECT_EQ(values.at("key.1.up"), c.key);
        EXPECT_EQ(values.at("pad.1.A"), c.pad);
        // key.1.down keeps its default 0x28; an expected key containing "Left" marks the English
        // cases.
        EXPECT_EQ(values.at("key.1.down"), std::string(c.key).find("Left") != std::string::npos
                                               ? "0x28 Down arrow"
                                               : "0x28 ↓");
        std::vector<std::string> json = c.args;
        json.insert(json.end(), {"show", "--json"});
        // The JSON output must carry the same text for key.1.up as get and show.
        EXPECT_NE(RunCfg(json).out.find(std::string("\"key.1.up\": \"") + c.key + "\""),
                  std::string::npos);
    }
    // What set echoes follows the setting too.
    const CliResult set = RunCfg({"--lang", "en", "set", "key.2.up=スペース"});
    // Given in Japanese, the key is echoed in English because of --lang en.
    EXPECT_EQ(set.out, "key.2.up = 0x20 Space\n");
}

TEST(CliLanguage, ABadLanguageOnTheCommandLineIsRefusedAndOneInTheVariableIsNamed) {
    GameDir dir;
    WriteFiles(dir);
    const DiskState before = ReadDisk(dir);
    // An unknown --lang value ends the run with status 2 before anything is written.
    const CliResult refused = RunCfg({"--lang", "fr", "set", "FullScreen=1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("'fr' for --lang"), std::string::npos) << refused.err;
    EXPECT_TRUE(ReadDisk(dir) == before) << "nothing written";

    // An unknown value in the variable does not stop the run: it prints Japanese and names the
    // value on standard error.
    const LanguageVariable variable("deutsch");
    const CliResult named = RunCfg({"get", "key.1.up"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, "0x26 ↑\n") << "Japanese, as without the variable";
    EXPECT_NE(named.err.find("QUORVEL_CONFIG_LANG is 'deutsch'"), std::string::npos) << named.err;
}

} // namespace
