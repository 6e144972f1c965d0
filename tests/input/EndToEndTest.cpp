// The real program, started as a process in a throw-away game folder: the game page's
// buttons open the input dialogs, a key is pressed for real, and what the dialogs commit
// reaches config.dat when the main window closes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/GameDir.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/ProgramRunner.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

namespace {

// What a click of a push button tells its dialog.
void Click(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// What a drop-down list does when the user picks item `index`.
void Choose(HWND dialog, int id, int index) {
    HWND list = ::GetDlgItem(dialog, id);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

bool WaitGone(HWND hWnd) {
    return WaitUntil([hWnd] { return !::IsWindow(hWnd); });
}

// config.dat: 16 keys, 24 pad buttons, 8 players, each a 32-bit word.
constexpr std::size_t kKeyOffset = 0;
constexpr std::size_t kPadOffset = 16 * 4;
constexpr std::size_t kPlayerOffset = kPadOffset + 24 * 4;

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir.Write("config.dat", DefaultConfig());
        m_dir.Write("config2.dat", Words({995, 0x8225E200, 0, 0, 0, 0, 0}));
    }
    void TearDown() override {
        SendKeyUp(VK_SHIFT, true); // should a step have failed while it was down
    }

    GameDir m_dir;
};

TEST_F(EndToEnd, AKeyPressedInTheCaptureWindowLandsInConfigDat) {
    ProgramRunner program(QV_PROGRAM_PATH, m_dir.Root());
    ASSERT_TRUE(program.Started());
    HWND mainWindow = program.WaitForWindow("quorvel_config");
    ASSERT_NE(mainWindow, nullptr) << "no main window (or an unexpected warning)";
    HWND gamePage = PageWith(mainWindow, 1049);
    ASSERT_NE(gamePage, nullptr);

    Click(gamePage, 1049);
    HWND keys = program.WaitForWindow("キーボード、キー割り当て");
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(mainWindow)) << "the main window waits for the dialog";
    Click(keys, 1027); // keyboard (2), up
    HWND capture = program.WaitForWindow("キーボードキー設定");
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(WaitUntil([capture] { return BringToForeground(capture); }));
    SendKeyPress(VK_SHIFT, true); // the right Shift
    ASSERT_TRUE(WaitGone(capture));
    // The key window relabels its rows once the prompt has gone: give it the moment.
    const auto label = [keys] { return Utf16ToSjis(WindowTextUtf16(::GetDlgItem(keys, 1043))); };
    WaitUntil([&label] { return label() == "\x81\xAA : 右Shift"; });
    EXPECT_EQ(label(), "\x81\xAA : 右Shift");

    ::PostMessageW(keys, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitGone(keys));
    ::PostMessageW(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());

    Bytes expected = DefaultConfig();
    PutWord(expected, kKeyOffset + 4 * 1, 161);
    EXPECT_EQ(Hex(m_dir.Read("config.dat")), Hex(expected));
}

TEST_F(EndToEnd, PadAndPlayerChoicesLandInConfigDat) {
    ProgramRunner program(QV_PROGRAM_PATH, m_dir.Root());
    ASSERT_TRUE(program.Started());
    HWND mainWindow = program.WaitForWindow("quorvel_config");
    ASSERT_NE(mainWindow, nullptr) << "no main window (or an unexpected warning)";
    HWND gamePage = PageWith(mainWindow, 1050);
    ASSERT_NE(gamePage, nullptr);

    Click(gamePage, 1050);
    HWND pads = program.WaitForWindow("Dialog");
    ASSERT_NE(pads, nullptr);
    Choose(pads, 1052, 11); // pad 1, A: button 12
    Choose(pads, 1051, 4);  // pad 5
    // Pad 5 shown: its A is button 1 again.
    ASSERT_TRUE(
        WaitUntil([pads] { return ::SendDlgItemMessageW(pads, 1052, CB_GETCURSEL, 0, 0) == 0; }));
    Choose(pads, 1055, 0); // pad 5, D: button 1
    ::PostMessageW(pads, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitGone(pads));

    Click(gamePage, 1051);
    HWND players = program.WaitForWindow("入力→プレイヤー　割り当て");
    ASSERT_NE(players, nullptr);
    Choose(players, 1057, 2); // pad 2: PLAYER3
    ::PostMessageW(players, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitGone(players));

    ::PostMessageW(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());

    Bytes expected = DefaultConfig();
    PutWord(expected, kPadOffset + 4 * 0, 11);
    PutWord(expected, kPadOffset + 4 * (3 * 6 + 4), 0);
    PutWord(expected, kPlayerOffset + 4 * 3, 2);
    EXPECT_EQ(Hex(m_dir.Read("config.dat")), Hex(expected));
}

} // namespace
