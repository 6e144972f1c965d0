// Closing the main window: every way of asking stores every page and writes both files;
// a failed write is reported per file and never loses the user's edits; keys inside a
// page act on the window, not on the page.

#include <windows.h>

#include <commctrl.h>

#include <thread>

#include "config/ConfigData.h"
#include "config/FolderLock.h"
#include "config/Patience.h"
#include "res/resource.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ShortPatience.h"
#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/WinTestUtil.h"

namespace {

// First line of the error box for a failed write of config.dat; the tests expect it joined by a
// newline to the reason line, such as kHeld or kNoFolder.
const char kConfigError[] = "ファイル、system/config.dat の保存に失敗しました";
const char kConfig2Error[] = "ファイル、system/config2.dat の保存に失敗しました";
// Why, on the line under the error text.
const char kHeld[] = "ほかのプログラム（ゲームなど）がファイルを開いています。";
// The reason given when the system folder is absent. Then both files fail, so both error boxes
// carry this same line.
const char kNoFolder[] = "system フォルダがありません。";

// The other program (the game) holding a settings file open, unshared.
class HeldFile {
  public:
    // Share mode 0 makes every other open of this path fail while the handle lives, and
    // OPEN_ALWAYS creates the file if it is absent. The path is relative to the current directory,
    // so it names the game folder's file only while that folder is the working directory.
    explicit HeldFile(const char* name) {
        const std::string path = std::string(".\\system\\") + name;
        m_handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~HeldFile() { Release(); }
    // False when CreateFileA failed. The test checks it at once, so a failed hold shows up there
    // and not later as a missing error box.
    bool Held() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Resetting the handle makes a second Release, or the destructor after an explicit Release, do
    // nothing rather than close the handle twice.
    void Release() {
        if (Held())
            ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE m_handle;
};

// The five ways a close can be asked for. LogOff sends the session-end messages directly, where
// the others come as key input or a system command.
enum class CloseBy { EscapeKey, CloseBox, AltF4, EscapeInPage, LogOff };

// Each case builds a fresh game folder, record and dialog, edits three pages, closes one way, and
// checks that both files were written.
TEST_F(MainWindowTest, EveryWayOfClosingStoresEveryPage) {
    const struct {
        const char* what;
        CloseBy by;
    } cases[] = {{"Escape", CloseBy::EscapeKey},
                 {"close box", CloseBy::CloseBox},
                 {"Alt+F4", CloseBy::AltF4},
                 {"Escape on a page's box", CloseBy::EscapeInPage},
                 {"log-off", CloseBy::LogOff}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseGameDir(GameDir::SystemFolder::Present);
        WriteFiles(kDefaultFlags1, 0);
        LoadRecord();
        TestDlgMain dlg;
        ModalDriver driver;
        driver
            .WaitFor("shown", [&] { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); })
            // Pages whose tab is never selected are stored too.
            .Do("edit pages 1 and 4",
                [&] {
                    SetChecked(dlg.Control(0, IDC_NOALPHATEST), true);
                    SetChecked(dlg.Control(3, IDC_LOGOUTPUT), false);
                    SetChecked(dlg.Control(2, IDC_USE_DIRECTSHOW), false);
                })
            .WaitFor("foreground", [&] { return BringToForeground(dlg.m_hWnd); });
        // The branches only queue steps; they run after driver.Start once DoModal pumps messages.
        // By then the edits and the foreground step have already run.
        switch (c.by) {
        // The reset button belongs to the main window, so Escape reaches the dialog itself here.
        // The EscapeInPage case covers focus inside a page.
        case CloseBy::EscapeKey:
            driver
                .Do("focus the reset button",
                    [&] { ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_RESET_ALL)); })
                .Do("Escape", [] { SendKeyPress(VK_ESCAPE); });
            break;
        case CloseBy::CloseBox:
            // Posted, the same command the title bar's close box produces, so it is handled inside
            // the modal loop.
            driver.Do("close box", [&] { ::PostMessageW(dlg.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
            break;
        case CloseBy::AltF4:
            // Real key input, so the system itself turns Alt+F4 into the close request.
            driver.Do("Alt+F4", [] { SendChord({VK_MENU, VK_F4}); });
            break;
        case CloseBy::EscapeInPage:
            driver.Do("focus a page box", [&] { ::SetFocus(dlg.Control(0, IDC_FULLSCREEN)); })
                .Do("Escape", [] { SendKeyPress(VK_ESCAPE); });
            break;
        case CloseBy::LogOff:
            // What the system sends every top-level window at log-off (wineboot
            // --end-session under Wine), after which it ends the program.
            driver.Do("log-off", [&] {
                // A non-zero answer lets the session end; zero would refuse the log-off. The
                // settings must already be saved by the time WM_ENDSESSION arrives.
                EXPECT_NE(::SendMessageW(dlg.m_hWnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
                ::SendMessageW(dlg.m_hWnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            });
            break;
        }
        driver.Start();
        // Every way of closing ends the modal loop with IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_TRUE(driver.Succeeded()) << driver.Failure();
        // No box at all means both writes succeeded and nothing asked the user anything.
        EXPECT_TRUE(m_boxes.Boxes().empty());
        const Bytes config2 = m_dir->Read("config2.dat");
        // The word at byte 4 is flags1. The expected value is worked out from the defaults, so a
        // page whose edit was not stored leaves its bit at the default and fails here.
        EXPECT_EQ(WordAt(config2, 4), (kDefaultFlags1 | (1u << 7) | (1u << 30)) & ~(1u << 31));
        // config.dat is 192 bytes, 48 words. A full-length file shows that it was written whole.
        EXPECT_EQ(m_dir->Read("config.dat").size(), 192u);
    }
}

TEST_F(MainWindowTest, EnterDoesNothingWhereverTheFocusIs) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    // The file as loaded, compared later to prove that Enter stored nothing.
    const Bytes config2Before = m_dir->Read("config2.dat");
    bool open = false, pageShown = false;
    WaitForWindow();
    m_driver.WaitFor("foreground", [&] { return BringToForeground(m_dlg.m_hWnd); })
        .Do("focus the tab control", [&] { ::SetFocus(::GetDlgItem(m_dlg.m_hWnd, IDC_TAB)); })
        .Do("Enter", [] { SendKeyPress(VK_RETURN); })
        .Do("focus a page box", [&] { ::SetFocus(m_dlg.Control(0, IDC_SMALLSCREEN)); })
        .Do("Enter", [] { SendKeyPress(VK_RETURN); })
        .Do("look", [&] {
            // Read inside a step while the window still exists. The results are checked after
            // RunMainWindow, when the window is gone.
            open = m_dlg.m_hWnd != nullptr && ::IsWindowVisible(m_dlg.m_hWnd);
            pageShown = ::IsWindowVisible(m_dlg.Page(0)) != FALSE;
            EXPECT_EQ(m_dir->Read("config2.dat"), config2Before) << "Enter stores nothing";
        });
    // The close is queued after the steps, so RunMainWindow returns once they have run.
    PostClose();
    RunMainWindow();
    EXPECT_TRUE(open);
    EXPECT_TRUE(pageShown);
}

TEST_F(MainWindowTest, TabWalksTheShownPageAndTheResetButton) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    std::vector<int> focusIds;
    WaitForWindow();
    m_driver.WaitFor("foreground", [&] { return BringToForeground(m_dlg.m_hWnd); })
        .Do("focus the reset button",
            [&] { ::SetFocus(::GetDlgItem(m_dlg.m_hWnd, IDC_RESET_ALL)); });
    // Four Tab presses, noting the focused control's id after each; the expected list has four ids
    // to match.
    for (int i = 0; i < 4; ++i) {
        m_driver.Do("Tab", [] { SendKeyPress(VK_TAB); }).Do("note focus", [&] {
            focusIds.push_back(::GetDlgCtrlID(::GetFocus()));
        });
    }
    PostClose();
    RunMainWindow();
    // Page 1's boxes in template order, then back to the reset button.
    EXPECT_EQ(focusIds,
              (std::vector<int>{IDC_SMALLSCREEN, IDC_FULLSCREEN, IDC_NOALPHATEST, IDC_RESET_ALL}));
}

// The boxes after a close request whose writes failed, answered by the steps given.
struct FailedCloseCase {
    const char* what;
    const char* heldFile; // held open by another program; null: none
    bool missingFolder;
    // The error texts expected in order, one box with an OK button per failed file, before the
    // question.
    std::vector<std::string> errors;
    // The reason line shared by every error box of the case.
    const char* why;
};

// Each case runs twice: leave answers Yes to the question; stay answers No, then the game lets go
// and the window is closed again.
TEST_F(MainWindowTest, FailedWritesAreReportedPerFileAndTheUserCanStayOrLeave) {
    const FailedCloseCase cases[] = {
        {"config.dat held by the game", "config.dat", false, {kConfigError}, kHeld},
        {"config2.dat held by the game", "config2.dat", false, {kConfig2Error}, kHeld},
        {"no system folder", nullptr, true, {kConfigError, kConfig2Error}, kNoFolder},
    };
    // The held file is held for good: each save gives up at once.
    const ShortPatience patience;
    for (const FailedCloseCase& c : cases) {
        for (bool leave : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (leave ? ", leave" : ", stay"));
            UseGameDir(c.missingFolder ? GameDir::SystemFolder::Missing
                                       : GameDir::SystemFolder::Present);
            if (!c.missingFolder)
                WriteFiles(kDefaultFlags1, 0);
            // No folder means no file, so an empty Bytes stands for nothing to compare.
            const Bytes configBefore = c.missingFolder ? Bytes() : m_dir->Read("config.dat");
            const Bytes config2Before = c.missingFolder ? Bytes() : m_dir->Read("config2.dat");
            LoadRecord();
            TestDlgMain dlg;
            ModalDriver driver;
            MessageBoxWatcher boxes(0);
            // A shared slot that the copied step lambdas all reach. The file is taken only in a
            // step after the window shows, so the load is unaffected, and reset empties it.
            auto held = std::make_shared<std::unique_ptr<HeldFile>>();
            bool stillOpen = false, editKept = false;
            if (c.missingFolder) {
                // With no folder, the load warns about both files before the window shows. Those
                // two boxes are answered first.
                AnswerNextBox(driver, boxes, IDOK); // the two load warnings
                AnswerNextBox(driver, boxes, IDOK);
            }
            driver.WaitFor("shown", [&] { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); })
                .Do("edit", [&] { SetChecked(dlg.Control(1, IDC_DEBUGMODE), true); })
                .Do("the game takes the file",
                    [&, held] {
                        if (c.heldFile) {
                            *held = std::make_unique<HeldFile>(c.heldFile);
                            EXPECT_TRUE((*held)->Held());
                        }
                    })
                .Do("close", [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
            for (std::size_t i = 0; i < c.errors.size(); ++i)
                AnswerNextBox(driver, boxes, IDOK);
            // Yes leaves. The trailing true marks that answer as the one that ends the window, so
            // no wait follows it.
            AnswerNextBox(driver, boxes, leave ? IDYES : IDNO, leave);
            if (!leave) {
                driver
                    .Do("look",
                        [&] {
                            stillOpen = dlg.m_hWnd != nullptr && ::IsWindowVisible(dlg.m_hWnd);
                            editKept = Checked(dlg.Control(1, IDC_DEBUGMODE)) == 1;
                        })
                    .Do("the game lets go", [held] { held->reset(); })
                    .Do("close again",
                        [&] { ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
                // The folder is still missing, so the second close fails exactly as the first did.
                if (c.missingFolder) { // nothing changed: the same boxes again, then leave
                    for (std::size_t i = 0; i < c.errors.size(); ++i)
                        AnswerNextBox(driver, boxes, IDOK);
                    AnswerNextBox(driver, boxes, IDYES, true);
                }
            }
            driver.Start();
            dlg.DoModal();
            ASSERT_TRUE(driver.Succeeded()) << driver.Failure();
            // Also released here because in leave runs the let-go step never runs, and the file
            // must be free before it is read.
            held->reset();

            std::vector<std::string> texts;
            for (const MessageBoxRecord& box : boxes.Boxes())
                texts.push_back(box.text);
            // Example: with no folder, boxes 0 and 1 are load warnings, 2 and 3 are the errors,
            // and 4 is the question.
            std::size_t first = c.missingFolder ? 2 : 0; // after the load warnings
            ASSERT_GE(boxes.Boxes().size(), first + c.errors.size() + 1);
            for (std::size_t i = 0; i < c.errors.size(); ++i) {
                const MessageBoxRecord& box = boxes.Boxes()[first + i];
                EXPECT_EQ(box.caption, "えらー");
                EXPECT_EQ(box.text, c.errors[i] + "\n" + c.why);
                EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
                EXPECT_FALSE(box.hasIcon);
            }
            const MessageBoxRecord& question = boxes.Boxes()[first + c.errors.size()];
            EXPECT_EQ(question.buttons, (std::vector<int>{IDYES, IDNO}));
            if (!leave) {
                EXPECT_TRUE(stillOpen);
                EXPECT_TRUE(editKept);
            }
            if (c.missingFolder) {
                // Saving never creates the missing folder, even after two failed closes.
                EXPECT_FALSE(std::filesystem::exists(m_dir->Root() / "system"));
            } else if (!leave) {
                // Second close after the game let go: everything saved, the edit included.
                EXPECT_EQ(boxes.Boxes().size(), c.errors.size() + 1);
                // The only change from the defaults is bit 8, from the debug-mode box set on page
                // 2.
                EXPECT_EQ(WordAt(m_dir->Read("config2.dat"), 4), kDefaultFlags1 | (1u << 8));
                EXPECT_EQ(m_dir->Read("config.dat").size(), 192u);
            } else {
                // Both files are opened before either is written: the free one was not
                // written either, so the pair is as it was, never half new.
                EXPECT_EQ(Hex(m_dir->Read("config.dat")), Hex(configBefore));
                EXPECT_EQ(Hex(m_dir->Read("config2.dat")), Hex(config2Before));
            }
        }
    }
}

TEST_F(MainWindowTest, ReadOnlyFileIsReportedAndNeitherFileWritten) {
    WriteFiles(kDefaultFlags1, 0);
    ASSERT_TRUE(::SetFileAttributesA(".\\system\\config.dat", FILE_ATTRIBUTE_READONLY));
    {
        // A write open that succeeds despite the attribute means the check cannot be made. The
        // attribute is restored before skipping.
        HANDLE probe = ::CreateFileA(".\\system\\config.dat", GENERIC_WRITE, 0, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            ::CloseHandle(probe);
            ::SetFileAttributesA(".\\system\\config.dat", FILE_ATTRIBUTE_NORMAL);
            GTEST_SKIP() << "this file system lets us write read-only files (running as root)";
        }
    }
    const Bytes configBefore = m_dir->Read("config.dat");
    const Bytes config2Before = m_dir->Read("config2.dat");
    LoadRecord();
    WaitForWindow();
    m_driver.Do("edit", [&] { SetChecked(m_dlg.Control(0, IDC_FULLSCREEN), true); });
    PostClose();
    // Only config.dat fails, so one error box comes and then the question; Yes leaves.
    AnswerNextBox(m_driver, m_boxes, IDOK);
    AnswerNextBox(m_driver, m_boxes, IDYES, true);
    RunMainWindow();
    ::SetFileAttributesA(".\\system\\config.dat", FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              std::string(kConfigError) + "\nファイルが読み取り専用です。");
    // config2.dat was writable, yet it is unchanged too: neither file of the pair is written when
    // one cannot be.
    EXPECT_EQ(Hex(m_dir->Read("config.dat")), Hex(configBefore));
    EXPECT_EQ(Hex(m_dir->Read("config2.dat")), Hex(config2Before));
}

// quorvel-cfg set between its two files when the window is closed: the close waits for
// its turn instead of writing into the middle of the set, then saves the player's
// change onto the set's pair.
TEST_F(MainWindowTest, ACloseWhileASetHoldsTheFolderWaitsForItsTurnAndKeepsTheSetsChange) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    WaitForWindow();
    // The same folder lock a quorvel-cfg set takes, held here by the test to stand in for a set in
    // progress.
    CFolderLock set;
    std::thread setGoesOn;
    bool waited = false;
    m_driver.Do("edit", [&] { SetChecked(m_dlg.Control(0, IDC_FULLSCREEN), true); })
        .Do("a set takes the folder", [&] {
            std::string reason;
            // Taken before the close is posted, so the close finds the folder already held.
            ASSERT_TRUE(set.Acquire(CFolderLock::Use::Write, CPatience(), reason)) << reason;
            // The thread holds the lock for 700 ms. The close, posted meanwhile, must still be
            // waiting when the thread looks.
            setGoesOn = std::thread([&] {
                ::Sleep(700);
                // The window has not written meanwhile: it waits.
                waited = (WordAt(m_dir->Read("config2.dat"), 4) & 2u) == 0;
                // The set's own change is bit 0 of flags1, written while the lock is still held.
                m_dir->Write("config2.dat", Config2(kDefaultFlags1 | 1u, 0)); // the set's
                set.Release();
            });
        });
    PostClose();
    RunMainWindow();
    // Joined before `waited` is read, and before the files are checked.
    setGoesOn.join();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Both bits are present: the close re-read the set's pair after its turn came and put the
    // player's bit 1 onto it, keeping the set's bit 0.
    EXPECT_EQ(WordAt(m_dir->Read("config2.dat"), 4), kDefaultFlags1 | 2u | 1u);
    EXPECT_EQ(m_dir->Read("config.dat").size(), 192u);
}

} // namespace
