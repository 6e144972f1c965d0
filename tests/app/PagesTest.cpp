// The four pages: every shown flag loads into its box and goes back into the file at the
// close, bits nobody shows pass through, the log levels follow the log box, the hidden
// screenshot list, and reset to defaults.

#include <windows.h>

#include <commctrl.h>

#include <iterator>
#include <string>
#include <vector>

#include "config/ConfigData.h"
#include "config/FieldSet.h"
#include "config/WindowSession.h"
#include "res/resource.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/win/WinTestUtil.h"

namespace {

struct BoxBinding {
    const char* flag;
    int page;
    int id;
    int word; // 1: flags1, 2: flags2
    int bit;
    bool inverted; // the box allows what the bit forbids
};

// The order matters twice: shownAtLoad is filled in this order, and the click test walks it
// backwards so that the three level boxes are clicked while LogOutput is still on.
const BoxBinding kBoxes[] = {
    {"FullScreen", 0, IDC_FULLSCREEN, 1, 1, false},
    {"SmallScreen", 0, IDC_SMALLSCREEN, 1, 0, false},
    {"NoAlphaTest", 0, IDC_NOALPHATEST, 1, 7, false},
    {"DebugMode", 1, IDC_DEBUGMODE, 1, 8, false},
    {"ShowSearchResults", 1, IDC_SHOWSEARCHRESULTS, 1, 9, false},
    {"PlayOpening", 1, IDC_PLAYOPENING, 1, 10, false},
    {"PointLimitBreak", 1, IDC_POINTLIMITBREAK, 1, 26, false},
    {"NoDirectInput", 2, IDC_USE_DIRECTINPUT, 1, 28, true},
    {"NoDirectSound", 2, IDC_USE_DIRECTSOUND, 1, 29, true},
    {"NoDirectShow", 2, IDC_USE_DIRECTSHOW, 1, 30, true},
    {"IgnoreErrors", 2, IDC_IGNOREERRORS, 2, 0, false},
    {"LogOutput", 3, IDC_LOGOUTPUT, 1, 31, false},
    {"LogInfo", 3, IDC_LOGINFO, 2, 3, false},
    {"LogWarning", 3, IDC_LOGWARNING, 2, 5, false},
    {"LogDebug", 3, IDC_LOGDEBUG, 2, 4, false},
};

// Sets each bit in `word` that some box shows. For word 2 that is bits 0, 3, 4 and 5, giving 0x39;
// the other bits of that word have no box.
std::uint32_t ShownMask(int word) {
    std::uint32_t mask = 0;
    for (const BoxBinding& b : kBoxes)
        if (b.word == word)
            mask |= 1u << b.bit;
    return mask;
}

// Every box shows its flag as loaded; every box flipped and the window closed puts
// exactly the flipped bits into config2.dat, and nothing else moves in either file.
TEST_F(MainWindowTest, EveryBoxShowsItsFlagAndStoresItBackAtTheClose) {
    // 0xFFFFFFFB and 0xA5A5A5A3 both leave bits 1-2 of flags2 at 1, a format the hidden list does
    // have.
    const struct {
        std::uint32_t flags1, flags2;
    } patterns[] = {
        {0, 0}, {0xFFFFFFFF, 0xFFFFFFFB}, {0x5A5A5A5A, 0xA5A5A5A3}, {kDefaultFlags1, 0}};
    for (const auto& p : patterns) {
        SCOPED_TRACE(::testing::Message() << std::hex << p.flags1 << " " << p.flags2);
        UseGameDir(GameDir::SystemFolder::Present);
        WriteFiles(p.flags1, p.flags2);
        const Bytes configBefore = m_dir->Read("config.dat");
        LoadRecord();

        // Each pattern gets a window and a script of its own, since every pass writes and loads a
        // new game folder.
        TestDlgMain dlg;
        ModalDriver driver;
        std::vector<int> shownAtLoad;
        driver.WaitFor("shown", [&] { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); })
            .Do("read and flip every box",
                [&] {
                    for (const BoxBinding& b : kBoxes) {
                        HWND box = dlg.Control(b.page, b.id);
                        shownAtLoad.push_back(Checked(box));
                        // SetChecked changes the box without a click notification, so the close
                        // has to read each box's state for the flip to reach the file.
                        SetChecked(box, !Checked(box));
                    }
                })
            .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        dlg.DoModal();
        ASSERT_TRUE(driver.Succeeded()) << driver.Failure();

        for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
            const BoxBinding& b = kBoxes[i];
            // An inverted box shows the opposite of its bit. For example, with flags1 0xFFFFFFFF,
            // bit 28 is set and IDC_USE_DIRECTINPUT reads 0.
            const std::uint32_t word = b.word == 1 ? p.flags1 : p.flags2;
            const int bitSet = (word >> b.bit) & 1;
            EXPECT_EQ(shownAtLoad[i], b.inverted ? 1 - bitSet : bitSet) << b.flag;
        }
        const Bytes config2 = m_dir->Read("config2.dat");
        // config2.dat is seven 32-bit words: 995, flags1, flags2, then the three words WriteFiles
        // wrote as extra + 1 to extra + 3.
        ASSERT_EQ(config2.size(), 28u);
        EXPECT_EQ(WordAt(config2, 0), 995u);
        // Every shown bit was flipped and no other bit was touched, so the stored word is the
        // loaded one XOR the mask. For pattern {0, 0} this is ShownMask(1) itself.
        EXPECT_EQ(WordAt(config2, 4), p.flags1 ^ ShownMask(1));
        // The screenshot format (bits 1-2) has no box; 3 has no list entry and becomes 0.
        std::uint32_t expected2 = p.flags2 ^ ShownMask(2);
        if (((p.flags2 >> 1) & 3) == 3)
            expected2 &= ~6u;
        EXPECT_EQ(WordAt(config2, 8), expected2);
        EXPECT_EQ(WordAt(config2, 12), 0x5EED0001u);
        EXPECT_EQ(WordAt(config2, 16), 0x5EED0002u);
        EXPECT_EQ(WordAt(config2, 20), 0x5EED0003u);
        // The close rewrites config2.dat, but config.dat must come back byte for byte as written.
        EXPECT_EQ(Hex(m_dir->Read("config.dat")), Hex(configBefore));
    }
}

// A click on a box is the player's act on that box's flag and no other, whatever the box
// shows afterwards: the close gives that flag the window's value over another run's.
TEST_F(MainWindowTest, EachBoxsClickIsAnActOnItsFlagAlone) {
    // This test uses the game folder that SetUp made.
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    std::vector<std::string> wrong;
    WaitForWindow();
    // The level boxes before the log box, whose click disables them.
    for (auto b = std::rbegin(kBoxes); b != std::rend(kBoxes); ++b) {
        // Each click first brings its box's page to the front, as a player would have to.
        SelectTab(b->page);
        m_driver.Do(std::string("click ") + b->flag, [this, &wrong, b] {
            // The session's acts are compared, not the box, so a box that a later click disables
            // still counts. The only change allowed is one one-bit flag field for this box.
            const CFieldSet before = g_windowSession.Acts();
            ::SendMessageW(m_dlg.Control(b->page, b->id), BM_CLICK, 0, 0);
            const CConfigData::FlagBits field{b->word, b->bit, 1};
            if (!(g_windowSession.Acts() == CFieldSet(before).Add(CFieldSet::Flag(field))))
                wrong.push_back(b->flag);
        });
    }
    PostClose();
    RunMainWindow();
    // Comparing with an empty list makes the failure name every flag whose click did more or less
    // than its own act.
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST_F(MainWindowTest, LogLevelBoxesAreEnabledOnlyWhileLoggingIsOn) {
    // Logging off, all three levels stored on: they show their marks, disabled.
    WriteFiles(kDefaultFlags1 & ~(1u << 31), (1u << 3) | (1u << 4) | (1u << 5));
    LoadRecord();
    const int levels[] = {IDC_LOGINFO, IDC_LOGWARNING, IDC_LOGDEBUG};
    // Each level is coded as 10 if enabled plus 1 if checked. So 11 is enabled and ticked, and 1
    // is disabled but still ticked.
    auto levelStates = [&] {
        std::vector<int> v;
        for (int id : levels)
            v.push_back((::IsWindowEnabled(m_dlg.Control(3, id)) ? 10 : 0) +
                        Checked(m_dlg.Control(3, id)));
        return v;
    };
    std::vector<std::vector<int>> seen;
    WaitForWindow();
    SelectTab(3);
    m_driver.Do("at load", [&] { seen.push_back(levelStates()); })
        .Do("click log on",
            [&] { ::SendMessageW(m_dlg.Control(3, IDC_LOGOUTPUT), BM_CLICK, 0, 0); })
        .Do("after click",
            [&] {
                seen.push_back(levelStates());
                // The click changes only the window; g_config keeps the loaded value until the
                // close.
                EXPECT_EQ(g_config.GetLogOutput(), 0) << "a click stores nothing";
            })
        .Do("untick debug", [&] { ::SendMessageW(m_dlg.Control(3, IDC_LOGDEBUG), BM_CLICK, 0, 0); })
        .Do("click log off",
            [&] { ::SendMessageW(m_dlg.Control(3, IDC_LOGOUTPUT), BM_CLICK, 0, 0); })
        .Do("after second click", [&] { seen.push_back(levelStates()); });
    PostClose();
    RunMainWindow();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(seen[1], (std::vector<int>{11, 11, 11}));
    // The levels are listed in the order info, warning, debug, so the unticked debug box is the
    // last entry, 0, disabled again.
    EXPECT_EQ(seen[2], (std::vector<int>{1, 1, 0}));
    // Logging off still stores the levels as the boxes show them.
    const std::uint32_t flags2 = WordAt(m_dir->Read("config2.dat"), 8);
    // LogOutput was clicked on and then off, so bit 31 ends up clear as loaded.
    EXPECT_EQ(WordAt(m_dir->Read("config2.dat"), 4) >> 31, 0u);
    // 0x38 masks bits 3-5. Debug (bit 4) is cleared; info and warning are stored even with logging
    // off.
    EXPECT_EQ(flags2 & 0x38u, (1u << 3) | (1u << 5));
}

TEST_F(MainWindowTest, ScreenshotFormatPassesThroughTheHiddenList) {
    // Format 3 has no list entry, so it is written back as 0; the formats 0-2 pass through
    // unchanged.
    const struct { std::uint32_t stored, written; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        UseGameDir(GameDir::SystemFolder::Present);
        // 0xFFFFFF81 leaves bits 1-6 clear, so the format alone fills bits 1-2 and no log level
        // box starts ticked.
        WriteFiles(kDefaultFlags1, 0xFFFFFF81u | (c.stored << 1));
        LoadRecord();
        TestDlgMain dlg;
        ModalDriver driver;
        bool hidden = false, disabled = false;
        driver.WaitFor("shown", [&] { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); })
            .Do("look",
                [&] {
                    // The list on the log page stays hidden and disabled, yet its value still has
                    // to reach the file.
                    HWND list = dlg.Control(3, IDC_SCREENSHOTFORMAT);
                    hidden = !::IsWindowVisible(list);
                    disabled = !::IsWindowEnabled(list);
                })
            .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        driver.Start();
        dlg.DoModal();
        ASSERT_TRUE(driver.Succeeded()) << driver.Failure();
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(disabled);
        EXPECT_EQ(WordAt(m_dir->Read("config2.dat"), 8), 0xFFFFFF81u | (c.written << 1));
    }
}

TEST_F(MainWindowTest, ResetLoadsDefaultsIntoEveryPageAndWritesOnlyAtTheClose) {
    // Bit 31 is outside 0x7FFFFFFF and bit 9 is masked off, so only those two shown boxes start
    // unchecked.
    const std::uint32_t flags1 =
        0x7FFFFFFF & ~(1u << 9);    // everything but ShowSearchResults, LogOutput
    // 0xFFFFFFFD clears bit 1 and keeps bit 2, so the format bits read 2.
    WriteFiles(flags1, 0xFFFFFFFD); // screenshot format 2
    const Bytes configBefore = m_dir->Read("config.dat");
    const Bytes config2Before = m_dir->Read("config2.dat");
    LoadRecord();
    std::vector<std::string> listItems;
    bool filesUntouched = false;
    WaitForWindow();
    // This edit comes before the resets, which must drop it.
    m_driver.Do("edit", [&] { SetChecked(m_dlg.Control(1, IDC_POINTLIMITBREAK), false); });
    // Five resets in a row must leave the same state as one.
    for (int i = 0; i < 5; ++i)
        m_driver.Do("reset", [&] {
            ::SendMessageW(::GetDlgItem(m_dlg.m_hWnd, IDC_RESET_ALL), BM_CLICK, 0, 0);
        });
    m_driver.Do("look", [&] {
        // The files are read while the window is still open, before any close could write them.
        filesUntouched = m_dir->Read("config.dat") == configBefore &&
                         m_dir->Read("config2.dat") == config2Before;
        HWND list = m_dlg.Control(3, IDC_SCREENSHOTFORMAT);
        const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[32] = {};
            ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            listItems.push_back(std::string(text, text + wcslen(text)));
        }
        // After the reset the list shows its first item, and each box shows its default, whatever
        // was loaded.
        EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(Checked(m_dlg.Control(1, IDC_POINTLIMITBREAK)), 0);
        EXPECT_EQ(Checked(m_dlg.Control(1, IDC_SHOWSEARCHRESULTS)), 1);
        EXPECT_EQ(Checked(m_dlg.Control(2, IDC_USE_DIRECTSOUND)), 1);
        EXPECT_EQ(Checked(m_dlg.Control(3, IDC_LOGOUTPUT)), 1);
        EXPECT_TRUE(::IsWindowEnabled(m_dlg.Control(3, IDC_LOGINFO)));
    });
    // Edits after the reset land on top of the defaults.
    m_driver.Do("edit after reset", [&] { SetChecked(m_dlg.Control(0, IDC_FULLSCREEN), true); });
    PostClose();
    RunMainWindow();

    EXPECT_TRUE(filesUntouched) << "reset writes nothing by itself";
    // The three list entries stand for formats 0, 1 and 2 in that order.
    EXPECT_EQ(listItems, (std::vector<std::string>{"JPEG", "PNG", "BMP"}));
    const Bytes config2 = m_dir->Read("config2.dat");
    // Defaults plus full screen; bit 27 of flags1 and bits 6-31 of flags2 are the game's.
    EXPECT_EQ(WordAt(config2, 4), kDefaultFlags1 | (1u << 27) | 2u);
    // Bits 6-31 come from the loaded 0xFFFFFFFD; bits 0-5, the shown flags and the format, are
    // back to 0.
    EXPECT_EQ(WordAt(config2, 8), 0xFFFFFFC0u);
    const Bytes config = m_dir->Read("config.dat");
    // WriteFiles filled config.dat with 0x100 + i, so each default value proves the reset reached
    // config.dat as well. Keys start at offset 0, pads at 64 and players at 160.
    EXPECT_EQ(WordAt(config, 0), 0x26u) << "keys back to their defaults";
    EXPECT_EQ(WordAt(config, 64 + 4 * 23), 3u) << "pads back to their defaults";
    EXPECT_EQ(WordAt(config, 160 + 4 * 7), 5u) << "players back to their defaults";
}

} // namespace
