// The real program, started as a process in a throw-away game folder, as a player does.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "config/ConfigData.h"
#include "config/FolderLock.h"
#include "config/Patience.h"
#include "config/SettingsSession.h"
#include "tests/support/GameDir.h"
#include "tests/support/ShortPatience.h"
#include "tests/support/WinePath.h"
#include "tests/support/win/ProgramRunner.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/TextCodec.h"

namespace {

// What a quorvel-cfg set does, in the current game folder: `change` onto the files as
// they are, under the folder's lock.
void SetAsQuorvelCfgDoes(const std::function<void(CConfigData&)>& change) {
    CSettingsSession set;
    std::string reason;
    ASSERT_TRUE(set.Lock(CSettingsSession::Use::Write, CPatience(), reason)) << reason;
    CConfigData record;
    ASSERT_TRUE(set.Load(record, nullptr));
    change(record);
    ASSERT_TRUE(set.SaveBoth(record, nullptr).written);
}

// The text of a message box.
std::wstring BoxText(HWND box) {
    return WindowTextUtf16(::GetDlgItem(box, 0xFFFF));
}

// What the running game does to a settings file of the current game folder.
HANDLE HoldFile(const char* name) {
    const std::string path = std::string(".\\system\\") + name;
    return ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// "Close without saving" after a failed close save: the program's end leaves
// config2.dat alone too, so the pair is never torn, and a quorvel-cfg set made while
// the question was up is kept whole.
TEST(Program, CloseWithoutSavingLeavesBothFilesAndASetMadeMeanwhileWhole) {
    GameDir dir;
    Bytes config(192);
    for (std::size_t i = 0; i < 48; ++i)
        PutWord(config, 4 * i, 0x40 + static_cast<std::uint32_t>(i));
    dir.Write("config.dat", config);
    // A trailing word the program would never write: its change would prove a write.
    const Bytes config2 = Words({995, 0x8225E202, 0x40, 7, 8, 9, 0xFFFFFFFF});
    dir.Write("config2.dat", config2);
    // The game holds config2.dat for good at the close: the save may give up at once.
    const ShortPatience patience;

    for (bool setWhileAsked : {false, true}) {
        SCOPED_TRACE(setWhileAsked ? "a set while the question is up" : "nothing else");
        ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
        ASSERT_TRUE(program.Started());
        HWND window = program.WaitForWindow("quorvel_config");
        ASSERT_NE(window, nullptr) << "no main window (or an unexpected warning)";
        HWND page = PageWith(window, 1001);
        ASSERT_NE(page, nullptr);
        ::SendMessageW(::GetDlgItem(page, 1001), BM_CLICK, 0, 0); // the player's edit

        // The game holds config2.dat while the window closes: the window's save fails.
        HANDLE held = HoldFile("config2.dat");
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(program.Answer("えらー", IDOK));
        HWND question = program.WaitForWindow("確認");
        ASSERT_NE(question, nullptr);
        ::CloseHandle(held); // the game has ended
        Bytes expectedConfig = dir.Read("config.dat");
        Bytes expectedConfig2 = dir.Read("config2.dat");
        if (setWhileAsked) {
            SetAsQuorvelCfgDoes([](CConfigData& record) {
                record.KeyAssign[0] = 0x5A;
                record.SetLogInfo(1);
            });
            expectedConfig = dir.Read("config.dat");
            expectedConfig2 = dir.Read("config2.dat");
            EXPECT_EQ(WordAt(expectedConfig, 0), 0x5Au);
        }
        ::PostMessageW(question, WM_COMMAND, IDYES, 0);
        ASSERT_TRUE(program.WaitForExit());

        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(expectedConfig));
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(expectedConfig2)) << "no exit write";
    }
    EXPECT_TRUE(dir.Exists("quorvel-cfg.lock")) << "the window's lock file stays";
}

// quorvel-cfg set while the window is open: its change survives the window's close,
// with and without an edit of the player's.
TEST(Program, ASetWhileTheWindowIsOpenSurvivesTheClose) {
    for (bool playerEdits : {false, true}) {
        SCOPED_TRACE(playerEdits ? "with the player's edit" : "without an edit");
        GameDir dir;
        dir.Write("config.dat", DefaultConfig());
        dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
        ASSERT_TRUE(program.Started());
        HWND window = program.WaitForWindow("quorvel_config");
        ASSERT_NE(window, nullptr);
        SetAsQuorvelCfgDoes([](CConfigData& record) {
            record.KeyAssign[0] = 0x5A;
            record.SetLogInfo(1);
        });
        if (playerEdits) {
            HWND page = PageWith(window, 1001);
            ASSERT_NE(page, nullptr);
            ::SendMessageW(::GetDlgItem(page, 1001), BM_CLICK, 0, 0); // full screen
        }
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(program.WaitForExit());
        EXPECT_EQ(WordAt(dir.Read("config.dat"), 0), 0x5Au) << "the set's key";
        const Bytes config2 = dir.Read("config2.dat");
        EXPECT_EQ(WordAt(config2, 8) & (1u << 3), 1u << 3) << "the set's flag";
        EXPECT_EQ(WordAt(config2, 4) & 2u, playerEdits ? 2u : 0u) << "the player's";
    }
}

// Both files held by the game at start: the window shows defaults and says why; the
// game lets go, the player closes without a change: nothing the player did not see is
// replaced by defaults.
TEST(Program, FilesHeldAtStartAreReadAgainAtCloseAndKeptByteForByte) {
    GameDir dir;
    Bytes config(200, 0x07); // with a tail past the format
    dir.Write("config.dat", config);
    const Bytes config2 = Config2(0x0225E202, 0x38, 1, 2, 3);
    dir.Write("config2.dat", config2);
    HANDLE heldConfig = HoldFile("config.dat");
    HANDLE heldConfig2 = HoldFile("config2.dat");
    ASSERT_NE(heldConfig, INVALID_HANDLE_VALUE);
    ASSERT_NE(heldConfig2, INVALID_HANDLE_VALUE);

    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    // One cause, one box: what happened and what to do, no load warning beside it.
    HWND why = program.WaitForWindow("警告");
    ASSERT_NE(why, nullptr);
    EXPECT_NE(BoxText(why).find(SjisToUtf16("閉じるときに読み直し")), std::wstring::npos);
    EXPECT_NE(BoxText(why).find(SjisToUtf16("ゲームを終了してから")), std::wstring::npos);
    ::PostMessageW(why, WM_COMMAND, IDOK, 0);
    HWND window = program.WaitForWindow("quorvel_config");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.WaitForWindow("警告", 300), nullptr) << "a second box";
    ::CloseHandle(heldConfig); // the game has ended
    ::CloseHandle(heldConfig2);
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(config));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(config2));
}

// Another writer holds the game folder for good: the window still shows at once, says
// why, and its close names the reason instead of hanging.
TEST(Program, AFolderHeldByAnotherWriterAtStartIsSaidAndTheWindowShows) {
    GameDir dir;
    dir.Write("config.dat", DefaultConfig());
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    const Bytes configBefore = dir.Read("config.dat");
    const Bytes config2Before = dir.Read("config2.dat");
    CFolderLock writer;
    std::string reason;
    ASSERT_TRUE(writer.Acquire(CFolderLock::Use::Write, CPatience(), reason)) << reason;
    // The writer holds on through the close: the close's wait for it need not last.
    const ShortPatience patience;

    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    HWND why = program.WaitForWindow("警告", 5000);
    ASSERT_NE(why, nullptr) << "no word within a few seconds";
    EXPECT_NE(WindowTextUtf16(::GetDlgItem(why, 0xFFFF)).find(SjisToUtf16("設定を変更中です")),
              std::wstring::npos);
    ::PostMessageW(why, WM_COMMAND, IDOK, 0);
    HWND window = program.WaitForWindow("quorvel_config", 5000);
    ASSERT_NE(window, nullptr);

    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // One box names the cause; the question's advice is to wait for that program.
    HWND error = program.WaitForWindow("えらー");
    ASSERT_NE(error, nullptr);
    EXPECT_NE(BoxText(error).find(SjisToUtf16("設定を変更し続けている")), std::wstring::npos);
    EXPECT_TRUE(::IsWindowVisible(window));
    ::PostMessageW(error, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([error] { return !::IsWindow(error); }));
    HWND question = program.WaitForWindow("確認");
    ASSERT_NE(question, nullptr) << "a second error box";
    EXPECT_NE(BoxText(question).find(SjisToUtf16("終わるのを待ってから")), std::wstring::npos);
    EXPECT_EQ(BoxText(question).find(SjisToUtf16("ゲームを終了")), std::wstring::npos);
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(program.WaitForExit());
    writer.Release();
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(configBefore));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(config2Before));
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
    // The game holds the file through the start and the first close: no wait for it
    // need last.
    const ShortPatience patience;

    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    HWND warning = program.WaitForWindow("警告");
    ASSERT_NE(warning, nullptr);
    EXPECT_NE(BoxText(warning).find(SjisToUtf16("ファイルを開いているため")), std::wstring::npos);
    ::PostMessageW(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([warning] { return !::IsWindow(warning); }));
    HWND window = program.WaitForWindow("quorvel_config");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.WaitForWindow("警告", 300), nullptr) << "a second box";

    // The player ticks full screen (page 1 is the one shown).
    HWND page = PageWith(window, 1001);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(::IsWindowVisible(page));
    HWND fullScreen = ::GetDlgItem(page, 1001);
    ::SendMessageW(fullScreen, BM_CLICK, 0, 0);

    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.Answer("えらー", IDOK));
    ASSERT_TRUE(program.Answer("確認", IDNO)); // stay: the game still has the file
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::SendMessageW(fullScreen, BM_GETCHECK, 0, 0), BST_CHECKED)
        << "the edit is still there";

    ::CloseHandle(held); // the game has ended
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    // config.dat could not be read at start: read at close, it keeps what it held.
    EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(Bytes(192, 0x07)));
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(Words({995, 0x8225E202, 0, 0, 0, 0, 0})));
}

// config.dat and config2.dat one file: at start the one-file box alone, not the load
// warnings it causes; at close one box saying the same, and a question whose advice can
// work (not "close the game"); nothing written.
TEST(Program, ALinkedPairGivesTheOneFileBoxAloneAtStartAndAtClose) {
    GameDir dir;
    dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
    if (!::CreateHardLinkW(dir.SystemPath("config.dat").wstring().c_str(),
                           dir.SystemPath("config2.dat").wstring().c_str(), nullptr))
        GTEST_SKIP() << "no hard links here";
    const Bytes before = dir.Read("config2.dat");
    ProgramRunner program(QV_PROGRAM_PATH, dir.Root());
    ASSERT_TRUE(program.Started());
    HWND box = program.WaitForWindow("警告");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(BoxText(box).find(SjisToUtf16("同じ一つのファイルです")), std::wstring::npos);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([box] { return !::IsWindow(box); }));
    HWND window = program.WaitForWindow("quorvel_config");
    ASSERT_NE(window, nullptr) << "another box in the way";
    EXPECT_EQ(program.WaitForWindow("警告", 300), nullptr);
    HWND page = PageWith(window, 1001);
    ASSERT_NE(page, nullptr);
    ::SendMessageW(::GetDlgItem(page, 1001), BM_CLICK, 0, 0);

    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND error = program.WaitForWindow("えらー");
    ASSERT_NE(error, nullptr);
    EXPECT_NE(BoxText(error).find(SjisToUtf16("同じ一つのファイルです")), std::wstring::npos);
    ::PostMessageW(error, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([error] { return !::IsWindow(error); }));
    HWND question = program.WaitForWindow("確認");
    ASSERT_NE(question, nullptr) << "a second error box";
    EXPECT_EQ(BoxText(question).find(SjisToUtf16("ゲームを終了")), std::wstring::npos);
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(before));
}

// A lock file no writer can use: the window says what it is and what to do at start, in
// the chosen language alone, and at close writes nothing, says it again and asks.
struct OddLock {
    const char* what;
    std::function<bool(const GameDir&)> make;
    const char* japanese; // in both boxes
    const char* english;
};

void PrintTo(const OddLock& c, std::ostream* os) {
    *os << c.what;
}

const OddLock kOddLocks[] = {
    {"a folder",
     [](const GameDir& dir) {
         return ::CreateDirectoryW(dir.SystemPath("quorvel-cfg.lock").wstring().c_str(), nullptr) !=
                0;
     },
     "の名前でフォルダがあります", "A folder has the name of the lock file"},
    {"a dangling link",
     [](const GameDir& dir) {
         // Wine answers success and makes nothing: the name must be there afterwards.
         const std::wstring lock = dir.SystemPath("quorvel-cfg.lock").wstring();
         return ::CreateSymbolicLinkW(lock.c_str(), (dir.Root() / "nowhere").wstring().c_str(),
                                      0) != 0 &&
                ::GetFileAttributesW(lock.c_str()) != INVALID_FILE_ATTRIBUTES;
     },
     "がリンク（ほかの場所を指す名前）になっています", "is a link (a name for somewhere else)"},
};

class OddLockFile : public ::testing::TestWithParam<OddLock> {};

TEST_P(OddLockFile, IsSaidAtStartAndTheCloseWritesNothing) {
    const OddLock& c = GetParam();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        GameDir dir;
        dir.Write("config.dat", DefaultConfig());
        dir.Write("config2.dat", Config2(kDefaultFlags1, 0));
        if (!c.make(dir))
            GTEST_SKIP() << "cannot make it here";
        const Bytes configBefore = dir.Read("config.dat");
        const Bytes config2Before = dir.Read("config2.dat");
        ProgramRunner program(QV_PROGRAM_PATH, dir.Root(), english ? L"/lang en" : L"");
        ASSERT_TRUE(program.Started());
        const char* warning = english ? "Warning" : "警告";
        const char* error = english ? "Error" : "えらー";
        const std::wstring said = english ? SjisToUtf16(c.english) : SjisToUtf16(c.japanese);
        HWND box = program.WaitForWindow(warning);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(BoxText(box).find(said), std::wstring::npos) << "at start";
        if (!english) {
            EXPECT_EQ(BoxText(box).find(L"the "), std::wstring::npos) << "English inside";
        }
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        HWND window = program.WaitForWindow("quorvel_config");
        ASSERT_NE(window, nullptr);
        HWND page = PageWith(window, 1001);
        ASSERT_NE(page, nullptr);
        ::SendMessageW(::GetDlgItem(page, 1001), BM_CLICK, 0, 0); // the player's change

        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        box = program.WaitForWindow(error);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(BoxText(box).find(said), std::wstring::npos) << "at close";
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([box] { return !::IsWindow(box); }));
        ASSERT_TRUE(program.Answer(english ? "Confirm" : "確認", IDYES)) << "a second error box";
        ASSERT_TRUE(program.WaitForExit());
        EXPECT_EQ(Hex(dir.Read("config.dat")), Hex(configBefore));
        EXPECT_EQ(Hex(dir.Read("config2.dat")), Hex(config2Before)) << "the change not written";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddLockFile, ::testing::ValuesIn(kOddLocks));

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Fills the disk of `path`'s folder to its last page with the file `path`.
void FillDisk(const std::filesystem::path& path) {
    HANDLE filler = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(filler, INVALID_HANDLE_VALUE);
    const std::string page(4096, '\0');
    DWORD written = 0;
    while (::WriteFile(filler, page.data(), static_cast<DWORD>(page.size()), &written, nullptr) &&
           written == page.size()) {
    }
    ::CloseHandle(filler);
}

// A close on a full disk, with config.dat emptied while the window was open (it must
// grow): the error box names the disk, as the save found it, and the question does not
// send the player to close the game, which frees no room. The disk is a small file
// system a script mounts (QV_SMALL_DISK, its Unix path: scripts/test.d/50-one-lock.sh).
TEST(Program, ACloseOnAFullDiskSaysSoAndDoesNotAdviseClosingTheGame) {
    const char* disk = std::getenv("QV_SMALL_DISK");
    if (disk == nullptr || *disk == '\0')
        GTEST_SKIP() << "no small file system to fill (QV_SMALL_DISK)";
    const std::filesystem::path root = WineVisiblePath(disk);
    const std::filesystem::path system = root / "Game" / "system";
    std::filesystem::create_directories(system);
    const Bytes config2 = Config2(kDefaultFlags1, 0);
    WriteBytes(system / "config.dat", DefaultConfig());
    WriteBytes(system / "config2.dat", config2);
    {
        ProgramRunner program(QV_PROGRAM_PATH, root / "Game");
        ASSERT_TRUE(program.Started());
        HWND window = program.WaitForWindow("quorvel_config");
        ASSERT_NE(window, nullptr);
        HWND page = PageWith(window, 1001);
        ASSERT_NE(page, nullptr);
        ::SendMessageW(::GetDlgItem(page, 1001), BM_CLICK, 0, 0);
        std::filesystem::resize_file(system / "config.dat", 0);
        FillDisk(root / "filler");

        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND error = program.WaitForWindow("えらー");
        ASSERT_NE(error, nullptr);
        const std::wstring why = BoxText(error);
        EXPECT_NE(why.find(L"config.dat"), std::wstring::npos) << "the file";
        EXPECT_NE(why.find(L"disk"), std::wstring::npos) << "the cause";
        ::PostMessageW(error, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([error] { return !::IsWindow(error); }));
        HWND question = program.WaitForWindow("確認");
        ASSERT_NE(question, nullptr) << "a second error box";
        EXPECT_EQ(BoxText(question).find(SjisToUtf16("ゲームを終了")), std::wstring::npos);
        EXPECT_NE(BoxText(question).find(SjisToUtf16("直してから")), std::wstring::npos);
        ::PostMessageW(question, WM_COMMAND, IDYES, 0);
        ASSERT_TRUE(program.WaitForExit());
    }
    EXPECT_EQ(std::filesystem::file_size(system / "config.dat"), 0u) << "nothing written";
    std::ifstream kept(system / "config2.dat", std::ios::binary);
    EXPECT_EQ(Hex(Bytes(std::istreambuf_iterator<char>(kept), {})), Hex(config2));
    kept.close();
    std::filesystem::remove_all(root / "Game");
    std::filesystem::remove(root / "filler");
}

} // namespace
