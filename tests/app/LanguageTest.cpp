// The settings window in English or Japanese, as a player asks for it: the real program
// started with a command line, an environment and a remembered choice in the test prefix's
// registry; the system menu's "English (英語)", which switches the open window and is
// remembered for the next start.

#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "tests/support/GameDir.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/ProgramRunner.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

namespace {

const wchar_t kKey[] = L"Software\\quorvel_config";
const wchar_t kVariable[] = L"QUORVEL_CONFIG_LANG";

void Remember(const wchar_t* code) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Language", REG_SZ, code,
                      static_cast<DWORD>((::lstrlenW(code) + 1) * sizeof(wchar_t)));
}

// The remembered choice, or "(none)".
std::string Remembered() {
    wchar_t text[64] = {};
    DWORD bytes = sizeof text - sizeof text[0];
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, L"Language", RRF_RT_REG_SZ, nullptr, text,
                       &bytes) != ERROR_SUCCESS)
        return "(none)";
    return Utf16ToSjis(text);
}

void ForgetChoice() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
}

// Which language the main window speaks, told by its reset button.
std::string LanguageOf(HWND mainWindow) {
    const std::string reset = WindowTextSjis(::GetDlgItem(mainWindow, IDC_RESET_ALL));
    if (reset == "Reset all to defaults")
        return "en";
    if (reset == "全て初期設定に戻す")
        return "ja";
    return "? " + reset;
}

// The texts of a box's controls, one after the other.
std::string BoxText(HWND box) {
    std::string all;
    for (HWND c = ::GetWindow(box, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
        all += WindowTextSjis(c) + "\n";
    return all;
}

// What a click of a push button tells its dialog.
void Click(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// The system menu's item, chosen; the window that replaces `window` once it speaks
// `language`, or null.
HWND ChooseEnglishItem(const ProgramRunner& program, HWND window, const char* language) {
    ::PostMessageW(window, WM_SYSCOMMAND, IDM_ENGLISH, 0);
    HWND now = nullptr;
    const bool switched = WaitUntil([&] {
        now = program.WaitForWindow("quorvel_config", 100);
        return now != nullptr && now != window && LanguageOf(now) == language;
    });
    return switched ? now : nullptr;
}

class WindowLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        ForgetChoice();
        ::SetEnvironmentVariableW(kVariable, nullptr);
        m_dir.Write("config.dat", DefaultConfig());
        m_dir.Write("config2.dat", Words({995, 0x8225E200, 0, 0, 0, 0, 0}));
    }
    void TearDown() override {
        SendKeyUp(VK_SHIFT, true); // should a step have failed while it was down
        ::SetEnvironmentVariableW(kVariable, nullptr);
        ForgetChoice();
    }

    // Starts the program, closes it again and says which language its window spoke.
    std::string StartAndClose(const std::wstring& arguments = L"") {
        ProgramRunner program(QV_PROGRAM_PATH, m_dir.Root(), arguments);
        HWND window = program.WaitForWindow("quorvel_config");
        if (window == nullptr)
            return "no window";
        const std::string language = LanguageOf(window);
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return program.WaitForExit() ? language : "did not exit";
    }

    GameDir m_dir;
};

TEST_F(WindowLanguage, TheFirstPlaceThatGivesALanguageDecidesAndJapaneseIsTheDefault) {
    struct Case {
        const char* what;
        const wchar_t* arguments;
        const wchar_t* environment; // null: not set
        const wchar_t* remembered;  // null: nothing remembered
        const char* language;
    };
    const Case cases[] = {
        {"nothing given", L"", nullptr, nullptr, "ja"},
        {"remembered", L"", nullptr, L"en", "en"},
        {"environment over remembered", L"", L"en", L"ja", "en"},
        {"environment ja over remembered en", L"", L"ja", L"en", "ja"},
        {"command line over both", L"/lang en", L"ja", L"ja", "en"},
        {"command line ja over both", L"/LANG ja", L"en", L"en", "ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetChoice();
        if (c.remembered != nullptr)
            Remember(c.remembered);
        ::SetEnvironmentVariableW(kVariable, c.environment);
        EXPECT_EQ(StartAndClose(c.arguments), c.language);
        // Starting in a language remembers nothing: only the system menu does.
        EXPECT_EQ(Remembered(), c.remembered ? Utf16ToSjis(c.remembered) : "(none)");
    }
}

TEST_F(WindowLanguage, AValueThatNamesNoLanguageIsNamedInABoxAndJapaneseIsUsed) {
    struct Case {
        const char* what;
        const wchar_t* arguments;
        const wchar_t* environment;
        const wchar_t* remembered;
        const char* named; // the place and the value, as the box names them
    };
    const Case cases[] = {
        {"command line", L"/lang deutsch", L"en", L"en", "/lang の値「deutsch」"},
        {"environment", L"", L"fr", L"en", "QUORVEL_CONFIG_LANG の値「fr」"},
        {"remembered", L"", nullptr, L"de", "HKCU\\Software\\quorvel_config\\Language の値「de」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetChoice();
        Remember(c.remembered);
        ::SetEnvironmentVariableW(kVariable, c.environment);
        ProgramRunner program(QV_PROGRAM_PATH, m_dir.Root(), c.arguments);
        // Titled for a reader of either language.
        HWND box = program.WaitForWindow("警告 / Warning");
        ASSERT_NE(box, nullptr) << "no box";
        const std::string text = BoxText(box);
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_NE(text.find("unknown language"), std::string::npos) << text;
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        HWND window = program.WaitForWindow("quorvel_config");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(LanguageOf(window), "ja");
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(program.WaitForExit());
        EXPECT_EQ(Remembered(), Utf16ToSjis(c.remembered)) << "nothing remembered";
    }
}

TEST_F(WindowLanguage, TheSystemMenuChoiceIsRememberedAcrossARestart) {
    // One run: starts in `from`, the system menu's item switches it to `to` (the old
    // window gone) and remembers that, and the window closes.
    auto switchOnce = [this](const char* from, const char* to) {
        ProgramRunner program(QV_PROGRAM_PATH, m_dir.Root());
        HWND window = program.WaitForWindow("quorvel_config");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(LanguageOf(window), from);
        HWND switched = ChooseEnglishItem(program, window, to);
        ASSERT_NE(switched, nullptr) << "the window did not switch to " << to;
        EXPECT_TRUE(WaitUntil([window] { return !::IsWindow(window); })) << "the old one stays";
        EXPECT_TRUE(WaitUntil([to] { return Remembered() == to; })) << Remembered();
        ::PostMessageW(switched, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(program.WaitForExit());
    };
    switchOnce("ja", "en");
    EXPECT_EQ(StartAndClose(), "en");
    switchOnce("en", "ja");
    EXPECT_EQ(StartAndClose(), "ja");
    // A command line is for one run: it neither changes nor replaces the remembered choice.
    EXPECT_EQ(StartAndClose(L"/lang en"), "en");
    EXPECT_EQ(Remembered(), "ja");
}

// One box per page, ticked or unticked against its loaded state, and the key that the
// capture window takes for keyboard (2)'s up.
struct Edit {
    int id;
};
const Edit kEdits[] = {{IDC_FULLSCREEN}, {IDC_NOALPHATEST},     {IDC_POINTLIMITBREAK},
                       {IDC_DEBUGMODE},  {IDC_USE_DIRECTSOUND}, {IDC_IGNOREERRORS},
                       {IDC_LOGOUTPUT},  {IDC_LOGDEBUG}};

// Runs the program on fresh copies of the test's files: edits every page and a key,
// switches the language `switches` times (0: never) and closes. The files it wrote.
std::pair<Bytes, Bytes> EditAndClose(int switches, const Bytes& config, const Bytes& config2) {
    ForgetChoice();
    GameDir dir;
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    HWND window = program.WaitForWindow("quorvel_config");
    EXPECT_NE(window, nullptr);
    if (window == nullptr)
        return {};

    // The key first: its dialog commits to the record when it closes, as it always does.
    HWND gamePage = PageWith(window, IDC_KEYCONFIG);
    Click(gamePage, IDC_KEYCONFIG);
    HWND keys = program.WaitForWindow("キーボード、キー割り当て");
    EXPECT_NE(keys, nullptr);
    Click(keys, IDC_KEY_CHANGE_FIRST + 10); // keyboard (2), up
    HWND capture = program.WaitForWindow("キーボードキー設定");
    EXPECT_NE(capture, nullptr);
    EXPECT_TRUE(WaitUntil([capture] { return BringToForeground(capture); }));
    SendKeyPress(VK_SHIFT, true); // the right Shift
    EXPECT_TRUE(WaitUntil([capture] { return !::IsWindow(capture); }));
    ::PostMessageW(keys, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitUntil([keys] { return !::IsWindow(keys); }));

    // Then the boxes, which stay unsaved in the pages until the close.
    std::vector<int> ticked;
    for (const Edit& edit : kEdits) {
        HWND box = ::GetDlgItem(PageWith(window, edit.id), edit.id);
        const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageW(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
        ticked.push_back(checked ? 0 : 1);
    }

    const char* languages[] = {"en", "ja"};
    for (int i = 0; i < switches; ++i) {
        HWND switched = ChooseEnglishItem(program, window, languages[i % 2]);
        EXPECT_NE(switched, nullptr) << "switch " << i + 1;
        if (switched == nullptr)
            break;
        window = switched;
        // The new pages show what the old ones held.
        for (size_t e = 0; e < std::size(kEdits); ++e) {
            HWND box = ::GetDlgItem(PageWith(window, kEdits[e].id), kEdits[e].id);
            EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0, ticked[e])
                << "control " << kEdits[e].id << " after switch " << i + 1;
        }
    }
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(program.WaitForExit());
    return {dir.Read("config.dat"), dir.Read("config2.dat")};
}

TEST_F(WindowLanguage, ALiveSwitchKeepsEveryUnsavedTickAndWritesWhatNoSwitchWrites) {
    // Not the defaults: every bit the pages show has a say, and the tails of the words too.
    const Bytes config = DefaultConfig();
    const Bytes config2 = Words({995, 0x8225E2C3, 0x0000002A, 7, 8, 9, 0});
    const auto [withoutConfig, withoutConfig2] = EditAndClose(0, config, config2);
    const auto [onceConfig, onceConfig2] = EditAndClose(1, config, config2);
    const auto [twiceConfig, twiceConfig2] = EditAndClose(2, config, config2);

    ASSERT_EQ(withoutConfig.size(), 192u);
    ASSERT_EQ(withoutConfig2.size(), 28u);
    // The edits did land: the key and some bits changed.
    EXPECT_NE(Hex(withoutConfig), Hex(config));
    EXPECT_NE(Hex(withoutConfig2), Hex(config2));
    EXPECT_EQ(Hex(onceConfig), Hex(withoutConfig));
    EXPECT_EQ(Hex(onceConfig2), Hex(withoutConfig2));
    EXPECT_EQ(Hex(twiceConfig), Hex(withoutConfig));
    EXPECT_EQ(Hex(twiceConfig2), Hex(withoutConfig2));
}

} // namespace
