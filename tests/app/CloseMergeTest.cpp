// What the real program's close writes when another run changed the files while its
// window was open: the fields the player acted on (a box clicked, a reset asked for) are
// the window's, every other field keeps the other run's value, and a file gone
// meanwhile comes back as the window showed it. quorvel-cfg is the real one too.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "res/resource.h"
#include "tests/support/GameDir.h"
#include "tests/support/win/ProgramRunner.h"

namespace {

constexpr std::uint32_t kFullScreen = 1u << 1;
constexpr std::uint32_t kLogInfo = 1u << 3; // of flags2

// A quorvel-cfg run to its end, in `dir`.
void RunCfg(const GameDir& dir, const std::wstring& arguments) {
    ProgramRunner cfg(QV_CFG_PATH, dir.Root(), arguments);
    ASSERT_TRUE(cfg.Started());
    ASSERT_TRUE(cfg.WaitForExit());
}

bool WriteBoth(const GameDir& dir, const Bytes& config, const Bytes& config2) {
    dir.Write("config.dat", config);
    dir.Write("config2.dat", config2);
    return true;
}

// The program started in a game folder of its own with these files, and its main window
// (null when it did not come, or came with a box).
struct OpenWindow {
    OpenWindow(const Bytes& config, const Bytes& config2)
        : written(WriteBoth(dir, config, config2)),
          window(program.Started() ? program.WaitForWindow("quorvel_config") : nullptr) {}

    GameDir dir;
    bool written;
    ProgramRunner program{QV_PROGRAM_PATH, dir.Root()};
    HWND window;
};

// A click on the check box `id` of whichever page holds it.
void ClickBox(HWND window, int id) {
    HWND page = PageWith(window, id);
    ASSERT_NE(page, nullptr) << id;
    ::SendMessageW(::GetDlgItem(page, id), BM_CLICK, 0, 0);
}

void CloseAndWait(const ProgramRunner& program, HWND window) {
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit()) << "a box at close, or no end";
}

// ScreenshotFormat 3 has no entry in the window's list, which shows it as its first: a
// close with nothing else going on writes 0, as ever; a value another run set while the
// window was open is kept, since the player did not touch it.
TEST(CloseMerge, AValueTheWindowOnlyNormalisedGivesWayToAnotherRunsChange) {
    const struct {
        const char* what;
        const wchar_t* set; // null: no run
        Bytes expectConfig2;
    } cases[] = {
        {"nothing else: 3 comes back as 0", nullptr, Words({995, kDefaultFlags1, 0, 7, 8, 9, 0})},
        {"set ScreenshotFormat=1 meanwhile", L"set ScreenshotFormat=1",
         Words({995, kDefaultFlags1, 1u << 1, 7, 8, 9, 0})},
        {"set LogInfo=1 meanwhile: 3 still comes back as 0", L"set LogInfo=1",
         Words({995, kDefaultFlags1, kLogInfo, 7, 8, 9, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow open(DefaultConfig(),
                        Words({995, kDefaultFlags1, 3u << 1, 7, 8, 9, 0x12345678}));
        ASSERT_NE(open.window, nullptr);
        if (c.set != nullptr)
            RunCfg(open.dir, c.set);
        CloseAndWait(open.program, open.window);
        EXPECT_EQ(Hex(open.dir.Read("config.dat")), Hex(DefaultConfig()));
        EXPECT_EQ(Hex(open.dir.Read("config2.dat")), Hex(c.expectConfig2));
    }
}

// The resets the player asks for cover every field they set, also those whose default
// is what the window loaded and another run has changed since.
TEST(CloseMerge, AResetThePlayerAskedForWinsOverAnotherRunsChange) {
    const struct {
        const char* what;
        bool keysOnly; // "でふぉに戻す" in the keyboard window, else "全て初期設定に戻す"
        Bytes expectConfig2;
    } cases[] = {
        {"全て初期設定に戻す", false, Config2(kDefaultFlags1, 0)},
        {"でふぉに戻す: the keys only", true, Config2(kDefaultFlags1 | kFullScreen, kLogInfo)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow open(DefaultConfig(), Config2(kDefaultFlags1, 0));
        ASSERT_NE(open.window, nullptr);
        RunCfg(open.dir, L"set key.1.up=Z FullScreen=1 LogInfo=1");
        ASSERT_EQ(WordAt(open.dir.Read("config.dat"), 0), 0x5Au) << "the run's key";

        if (!c.keysOnly) {
            ::SendMessageW(::GetDlgItem(open.window, IDC_RESET_ALL), BM_CLICK, 0, 0);
        } else {
            HWND page = PageWith(open.window, IDC_KEYCONFIG);
            ASSERT_NE(page, nullptr);
            // The keyboard window runs modally inside the click: posted, not sent.
            ::PostMessageW(::GetDlgItem(page, IDC_KEYCONFIG), BM_CLICK, 0, 0);
            HWND keys = open.program.WaitForWindow("キーボード、キー割り当て");
            ASSERT_NE(keys, nullptr);
            ::SendMessageW(::GetDlgItem(keys, IDC_KEY_DEFAULTS), BM_CLICK, 0, 0);
            ::PostMessageW(keys, WM_SYSCOMMAND, SC_CLOSE, 0);
            ASSERT_TRUE(WaitUntil([keys] { return !::IsWindow(keys); }));
        }
        CloseAndWait(open.program, open.window);
        EXPECT_EQ(Hex(open.dir.Read("config.dat")), Hex(DefaultConfig()));
        EXPECT_EQ(Hex(open.dir.Read("config2.dat")), Hex(c.expectConfig2));
    }
}

// A box the player clicked is theirs as it shows at close, even clicked back to what was
// loaded; what the other run changed beside it stays.
TEST(CloseMerge, ABoxThePlayerClickedWinsOverAnotherRunsChangeOfIt) {
    OpenWindow open(DefaultConfig(), Config2(kDefaultFlags1, 0));
    ASSERT_NE(open.window, nullptr);
    RunCfg(open.dir, L"set FullScreen=1 LogInfo=1");
    ClickBox(open.window, IDC_FULLSCREEN);
    ClickBox(open.window, IDC_FULLSCREEN);
    CloseAndWait(open.program, open.window);
    EXPECT_EQ(Hex(open.dir.Read("config2.dat")), Hex(Config2(kDefaultFlags1, kLogInfo)));
}

// A format the player chose in the list is theirs, even the one it showed; another
// run's choice made meanwhile gives way to it.
TEST(CloseMerge, AScreenshotFormatThePlayerChoseWinsOverAnotherRunsChangeOfIt) {
    const struct {
        const char* what;
        int chosen; // the list's entry, which is the stored value
    } cases[] = {{"PNG", 1}, {"JPEG, as loaded", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow open(DefaultConfig(), Config2(kDefaultFlags1, 0));
        ASSERT_NE(open.window, nullptr);
        RunCfg(open.dir, L"set ScreenshotFormat=2 LogInfo=1");
        HWND page = PageWith(open.window, IDC_SCREENSHOTFORMAT);
        ASSERT_NE(page, nullptr);
        // What the list does for a player's choice: the selection, then its word to the
        // page (a selection made by the program itself sends none).
        HWND list = ::GetDlgItem(page, IDC_SCREENSHOTFORMAT);
        ::SendMessageW(list, CB_SETCURSEL, c.chosen, 0);
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SCREENSHOTFORMAT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
        CloseAndWait(open.program, open.window);
        EXPECT_EQ(
            Hex(open.dir.Read("config2.dat")),
            Hex(Config2(kDefaultFlags1, kLogInfo | static_cast<std::uint32_t>(c.chosen) << 1)));
    }
}

// A settings file removed while the window is open comes back as the window showed it
// (the game's own bits and words included), not as the defaults.
TEST(CloseMerge, AFileRemovedWhileTheWindowIsOpenComesBackAsTheWindowShowedIt) {
    Bytes config(192);
    for (std::size_t i = 0; i < 48; ++i)
        PutWord(config, 4 * i, 0x40 + static_cast<std::uint32_t>(i % 12));
    // Full screen and the game's bit 27; LogInfo and bits of the game's in flags2.
    const Bytes config2 =
        Words({995, kDefaultFlags1 | kFullScreen | (1u << 27), 0xA5A50000 | kLogInfo, 7, 8, 9, 0});
    for (const char* removed : {"config.dat", "config2.dat"}) {
        SCOPED_TRACE(removed);
        OpenWindow open(config, config2);
        ASSERT_NE(open.window, nullptr);
        std::filesystem::remove(open.dir.SystemPath(removed));
        CloseAndWait(open.program, open.window);
        EXPECT_EQ(Hex(open.dir.Read("config.dat")), Hex(config));
        EXPECT_EQ(Hex(open.dir.Read("config2.dat")), Hex(config2));
    }
}

} // namespace
