// The real program, started as a process in a throw-away game folder, as a player does.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/GameDir.h"
#include "tests/support/win/ProgramRunner.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

namespace {

// What the running game does to a settings file of the current game folder.
HANDLE HoldFile(const char* name) {
    const std::string path = std::string(".\\system\\") + name;
    return ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(Program, ClosingWritesBothFilesAndTheExitWritesConfig2Again) {
    GameDir dir;
    Bytes config(192);
    for (std::size_t i = 0; i < 48; ++i)
        PutWord(config, 4 * i, 0x40 + static_cast<std::uint32_t>(i));
    dir.Write("config.dat", config);
    // A trailing word the program would never write: its change proves a write.
    dir.Write("config2.dat", Words({995, 0x8225E202, 0x40, 7, 8, 9, 0xFFFFFFFF}));

    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    HWND window = program.WaitForWindow("quorvel_config");
    ASSERT_NE(window, nullptr) << "no main window (or an unexpected warning)";

    // The game holds config2.dat while the window closes: the window's own write fails.
    HANDLE held = HoldFile("config2.dat");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.Answer("えらー", IDOK));
    HWND question = program.WaitForWindow("確認");
    ASSERT_NE(question, nullptr);
    ::CloseHandle(held);  // the game has ended
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(program.WaitForExit());

    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(config)) << "written by the close, unchanged";
    // Only the exit-time write can have put our trailing word (0) there.
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(Words({995, 0x8225E202, 0x40, 7, 8, 9, 0})));
}

TEST(Program, FirstStartInAnEmptyGameFolderWarnsTwiceThenWritesDefaults) {
    GameDir dir;
    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.Answer("警告", IDOK));
    ASSERT_TRUE(program.Answer("警告", IDOK));
    HWND window = program.WaitForWindow("quorvel_config");
    ASSERT_NE(window, nullptr);
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), 0x26u);
    EXPECT_EQ(dir.Read("config.dat").size(), 192u);
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(Words({995, 0x8225E200, 0, 0, 0, 0, 0})));
}

// The game starts first and keeps config.dat open, unshared, while the tool starts and
// while it is closed; the player closes the game and then the tool.
TEST(Program, TheGameHoldingAFileAtStartAndAtCloseLosesNoEdit) {
    GameDir dir;
    dir.Write("config.dat", Bytes(192, 0x07));
    dir.Write("config2.dat", Words({995, 0x8225E200, 0, 0, 0, 0, 0}));
    HANDLE held = HoldFile("config.dat");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    HWND warning = program.WaitForWindow("警告");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(WindowTextUtf16(::GetDlgItem(warning, 0xFFFF)),
              SjisToUtf16("system/config.dat の読み込みに失敗しました"));
    ::PostMessageW(warning, WM_COMMAND, IDOK, 0);
    HWND window = program.WaitForWindow("quorvel_config");
    ASSERT_NE(window, nullptr);

    // The player ticks full screen (page 1 is the one shown).
    HWND page = PageWith(window, 1001);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(::IsWindowVisible(page));
    HWND fullScreen = ::GetDlgItem(page, 1001);
    ::SendMessageW(fullScreen, BM_CLICK, 0, 0);

    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.Answer("えらー", IDOK));
    ASSERT_TRUE(program.Answer("確認", IDNO));  // stay: the game still has the file
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::SendMessageW(fullScreen, BM_GETCHECK, 0, 0), BST_CHECKED) << "the edit is still there";

    ::CloseHandle(held);  // the game has ended
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    // config.dat could not be read at start: like a missing file, it gets the defaults.
    EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), 0x26u);
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(Words({995, 0x8225E202, 0, 0, 0, 0, 0})));
}

}  // namespace
