// DoModal's own loop: owner handling, keys, pre-translation order, nesting, WM_QUIT;
// modeless dialogs' EndDialog.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/ModalDriver.h"
#include "tests/support/win/WinTestUtil.h"
#include "tests/ui/ui_test_ids.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/WinApp.h"

namespace {

using Events = std::vector<std::string>;

// A form that logs its OK/Cancel and pre-translation, can swallow chosen keys, and runs
// an action when its open button is clicked.
class CFormDlg : public CDialog {
  public:
    // m_events is held by reference, so the caller's log must outlive the dialog; parent decides
    // the modal owner, as the owner test shows.
    CFormDlg(const char* name, Events& events, CWnd* parent)
        : CDialog(IDD_UI_FORM, parent), m_name(name), m_events(events) {}

    // Exchanged with the edit by DoDataExchange: OnInitDialog writes it into the control, OnOK
    // reads the control back into it, OnCancel leaves it.
    CString m_text;
    std::vector<WPARAM> m_swallow; // key-downs to report as handled
    // When true, each key-down offered here is logged, whether it is then swallowed or not.
    bool m_logPreTranslate = false;
    // Runs when the open button is clicked; the nested tests start another DoModal from here, so a
    // second loop runs inside this command handler.
    std::function<void()> m_onOpen;
    // Runs at the end of OnInitDialog, after focus is set and before DoModal's loop starts.
    std::function<void()> m_onInit;

    // Null before Create and after destruction, since m_hWnd is null then.
    HWND Edit() const { return ::GetDlgItem(m_hWnd, IDC_FORM_EDIT); }

    // Only key-downs are logged or swallowed; returning TRUE ends the message's processing, so
    // neither the control nor the dialog's key handling sees it, while every other message goes to
    // CDialog::PreTranslateMessage, where, per the key tests, Escape and Enter become OnCancel and
    // OnOK.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) {
            if (m_logPreTranslate)
                m_events.push_back(m_name + " pretranslate");
            for (WPARAM key : m_swallow) {
                if (msg->wParam == key)
                    return TRUE;
            }
        }
        return CDialog::PreTranslateMessage(msg);
    }

  protected:
    // Only the open button is added; everything else falls through to CDialog's table.
    const MessageTable* GetMessageTable() const override {
        static const MessageEntry entries[] = {
            OnControlEntry(BN_CLICKED, IDC_FORM_OPEN, &CFormDlg::OnOpen),
        };
        static const MessageTable table(CDialog::GetMessageTable(), entries);
        return &table;
    }
    BOOL OnInitDialog() override {
        // The base call runs first; the modeless test shows it fills the edit from m_text.
        CDialog::OnInitDialog();
        ::SetFocus(Edit());
        // m_onInit therefore sees a created dialog whose edit already has focus.
        if (m_onInit)
            m_onInit();
        return FALSE; // focus set above
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_FORM_EDIT, m_text); }
    // Logs first, then the base, which per the key tests exchanges the edit into m_text and ends a
    // modal dialog with IDOK.
    void OnOK() override {
        m_events.push_back(m_name + " OnOK");
        CDialog::OnOK();
    }
    // Logs first, then the base, which ends a modal dialog with IDCANCEL and leaves m_text as it
    // was.
    void OnCancel() override {
        m_events.push_back(m_name + " OnCancel");
        CDialog::OnCancel();
    }
    void OnOpen() {
        if (m_onOpen)
            m_onOpen();
    }

  private:
    std::string m_name;
    Events& m_events;
};

// A window object (a dialog, or a plain CWnd attached to a control) that logs the
// key-downs offered to it.
template <class Base> class CKeyLogger : public Base {
  public:
    // Extra arguments are forwarded to Base by value: the dialog id for CDialog, none for CWnd.
    template <class... Args>
    CKeyLogger(const char* name, Events& events, Args... args)
        : Base(args...), m_name(name), m_events(events) {}
    bool m_log = true;

    // Always returns FALSE, so the message goes on to the next window asked; the pre-translation
    // test needs that to see the whole chain.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (m_log && msg->message == WM_KEYDOWN)
            m_events.push_back(m_name + " pretranslate");
        return FALSE;
    }

  private:
    std::string m_name;
    Events& m_events;
};

// False both before creation and after destruction, when m_hWnd is null.
bool Shown(const CWnd& wnd) {
    return wnd.m_hWnd && ::IsWindowVisible(wnd.m_hWnd);
}

class ModalLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        m_host.m_log = false; // only the pre-translation test listens to the owner
        ASSERT_TRUE(m_host.Create(IDD_UI_HOST));
        // The host is shown and made foreground, and pending messages are handled, so a modal
        // dialog owned by it can take activation.
        m_host.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_host.m_hWnd);
        PumpPending();
    }
    // TakeQuit removes a queued WM_QUIT if there is one; tests that expect one must take it
    // themselves before this runs.
    void TearDown() override { EXPECT_FALSE(TakeQuit()) << "a WM_QUIT was left in the queue"; }

    // Declared before m_host, which holds a reference to it; members are initialised in
    // declaration order.
    Events m_events;
    CKeyLogger<CDialog> m_host{"host", m_events, IDD_UI_HOST};
    // Runs scripted steps while DoModal's loop is in control; each test calls Start just before
    // DoModal and checks Succeeded afterwards.
    ModalDriver m_driver;
};

TEST_F(ModalLoop, DisablesTheOwnerWhileRunningAndReturnsTheEndCode) {
    CFormDlg form("form", m_events, &m_host);
    // Both start opposite to what the test expects, so a step that never ran fails the checks.
    HWND owner = nullptr;
    bool hostEnabledDuring = true;
    m_driver.WaitFor("form shown", [&] { return Shown(form); }).Do("look and end", [&] {
        owner = ::GetWindow(form.m_hWnd, GW_OWNER);
        hostEnabledDuring = ::IsWindowEnabled(m_host.m_hWnd);
        form.EndDialog(42);
    });
    m_driver.Start();
    // The value passed to EndDialog inside the step becomes DoModal's result.
    EXPECT_EQ(form.DoModal(), 42);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    // An empty text means the last DoModal ended without failure.
    EXPECT_EQ(CDialog::LastModalFailure(), "");
    EXPECT_EQ(owner, m_host.m_hWnd);
    EXPECT_FALSE(hostEnabledDuring);
    // Once the loop ends, the owner is enabled again and the dialog's window is destroyed.
    EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));
    EXPECT_EQ(form.m_hWnd, nullptr);
    EXPECT_EQ(::GetActiveWindow(), m_host.m_hWnd); // activation went back to the owner
}

TEST_F(ModalLoop, OwnerIsTheTopLevelAncestorOrTheMainWindow) {
    CDialog page(IDD_UI_PAGE);
    ASSERT_TRUE(page.Create(IDD_UI_PAGE, &m_host));
    CWinApp app;
    struct Case {
        const char* name;
        CWnd* parent;
        CWnd* mainWnd;
        HWND expectedOwner;
    };
    // One case per rule: a child parent yields its top-level dialog, no parent yields m_pMainWnd,
    // and neither yields no owner.
    const Case cases[] = {
        {"child parent: its top-level dialog", &page, nullptr, m_host.m_hWnd},
        {"no parent: the main window", nullptr, &m_host, m_host.m_hWnd},
        {"no parent, no main window: none", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.m_pMainWnd = c.mainWnd;
        CFormDlg form("form", m_events, c.parent);
        // A non-null value no case expects, so a step that never ran cannot match the null owner
        // of the last case.
        HWND owner = reinterpret_cast<HWND>(1);
        // A fresh driver per case, since each case runs its own DoModal.
        ModalDriver driver;
        driver.WaitFor("form shown", [&] { return Shown(form); }).Do("end", [&] {
            owner = ::GetWindow(form.m_hWnd, GW_OWNER);
            form.EndDialog(IDOK);
        });
        driver.Start();
        EXPECT_EQ(form.DoModal(), IDOK);
        EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
        EXPECT_EQ(owner, c.expectedOwner);
        // Each case must leave the host enabled, whether or not the host was the owner.
        EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));
    }
}

// A dialog that is itself the main window must not be given itself as owner.
TEST_F(ModalLoop, MainWindowItselfHasNoOwner) {
    CWinApp app;
    CFormDlg form("form", m_events, nullptr);
    app.m_pMainWnd = &form;
    HWND owner = reinterpret_cast<HWND>(1);
    m_driver.WaitFor("form shown", [&] { return Shown(form); }).Do("end", [&] {
        owner = ::GetWindow(form.m_hWnd, GW_OWNER);
        form.EndDialog(IDCANCEL);
    });
    m_driver.Start();
    EXPECT_EQ(form.DoModal(), IDCANCEL);
    EXPECT_EQ(owner, nullptr);
}

// One key test: how to close the form, the expected DoModal result and the single event expected.
struct KeyCase {
    const char* name;
    std::function<void(CFormDlg&)> press;
    INT_PTR expectedResult;
    const char* expectedEvent;
};

// gtest prints a parameter with this, so a failing case shows its name.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalKeys : public ModalLoop, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ModalKeys, CloseTheDialogThroughOnOkOrOnCancel) {
    const KeyCase& c = GetParam();
    CFormDlg form("form", m_events, &m_host);
    // Preset so the final m_text shows whether the edit was exchanged back: it becomes 後 only
    // through OnOK.
    form.m_text = "前";
    // The real-key cases inject input that goes to the foreground window, so the form must be in
    // the foreground first.
    m_driver.WaitFor("form shown", [&] { return Shown(form); })
        .WaitFor("form in the foreground", [&] { return BringToForeground(form.m_hWnd); })
        .Do("type", [&] { ::SetWindowTextW(form.Edit(), L"\u5F8C"); }) // 後
        .Do(c.name, [&] { c.press(form); });
    m_driver.Start();
    EXPECT_EQ(form.DoModal(), c.expectedResult);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    // Exactly one event: the key ended the dialog once, through one of the two handlers.
    EXPECT_EQ(m_events, Events{c.expectedEvent});
    // OnOK exchanged the edit into the member; OnCancel did not.
    EXPECT_EQ(form.m_text, c.expectedResult == IDOK ? "後" : "前");
}

// gtest case names may hold only letters, digits and underscores, so the generator maps every
// other character to '_': "real Alt+F4" becomes "real_Alt_F4".
INSTANTIATE_TEST_SUITE_P(
    Keys, ModalKeys,
    ::testing::Values(
        KeyCase{"posted Escape", [](CFormDlg& f) { PostKey(f.Edit(), VK_ESCAPE); }, IDCANCEL,
                "form OnCancel"},
        KeyCase{"posted Enter", [](CFormDlg& f) { PostKey(f.Edit(), VK_RETURN); }, IDOK,
                "form OnOK"},
        KeyCase{"real Escape", [](CFormDlg&) { SendKeyPress(VK_ESCAPE); }, IDCANCEL,
                "form OnCancel"},
        KeyCase{"real Enter", [](CFormDlg&) { SendKeyPress(VK_RETURN); }, IDOK, "form OnOK"},
        KeyCase{"real Alt+F4",
                [](CFormDlg&) {
                    SendChord({VK_MENU, VK_F4});
                },
                IDCANCEL, "form OnCancel"},
        KeyCase{"close box", [](CFormDlg& f) { f.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); },
                IDCANCEL, "form OnCancel"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(ModalLoop, PreTranslationAsksTheTargetThenEachParentUpToTheOwner) {
    CFormDlg form("form", m_events, &m_host);
    form.m_logPreTranslate = true;
    m_host.m_log = true;
    CKeyLogger<CDialog> page("page", m_events, IDD_UI_PAGE);
    CKeyLogger<CWnd> edit("edit", m_events);
    form.m_onInit = [&] {
        // The page is created as the form's child during initialisation, so it exists before the
        // loop; WS_EX_CONTROLPARENT makes the dialog manager treat the page's controls as part of
        // the form.
        page.Create(IDD_UI_PAGE, &form);
        ::SetWindowLongPtrW(page.m_hWnd, GWL_EXSTYLE,
                            ::GetWindowLongPtrW(page.m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        page.ShowWindow(SW_SHOW);
        // Attaching the wrapper to the existing edit makes it one of the objects asked to
        // pre-translate.
        edit.Attach(::GetDlgItem(page.m_hWnd, IDC_PAGE_EDIT));
    };
    // Waiting for the typed text ensures the key-down was fully processed before the dialog ends;
    // an unshifted 'A' key types "a".
    m_driver.WaitFor("form shown", [&] { return Shown(form); })
        .Do("key to the page's edit", [&] { PostKeyDown(edit.m_hWnd, 'A'); })
        .WaitFor("typed", [&] { return WindowTextUtf16(edit.m_hWnd) == L"a"; })
        .Do("end", [&] {
            // The wrapper gives up the edit's handle before the dialog ends and its windows are
            // destroyed.
            edit.Detach();
            form.EndDialog(IDOK);
        });
    m_driver.Start();
    form.DoModal();
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    // Expected order: the target control, then each parent in turn, up to the owner.
    EXPECT_EQ(m_events, (Events{"edit pretranslate", "page pretranslate", "form pretranslate",
                                "host pretranslate"}));
}

TEST_F(ModalLoop, SwallowedKeysReachNeitherTheControlNorTheDialogManager) {
    CFormDlg form("form", m_events, &m_host);
    // B and Escape are swallowed; C is not.
    form.m_swallow = {'B', VK_ESCAPE};
    m_driver.WaitFor("form shown", [&] { return Shown(form); })
        .Do("B, Escape, then C",
            [&] {
                // Seeing C in the edit proves the loop kept running and only swallowed keys
                // vanished: the text is "c", not "bc".
                PostKey(form.Edit(), 'B');
                PostKey(form.Edit(), VK_ESCAPE);
                PostKey(form.Edit(), 'C');
            })
        .WaitFor("C typed", [&] { return WindowTextUtf16(form.Edit()) == L"c"; })
        .Do("end", [&] { form.EndDialog(7); });
    m_driver.Start();
    EXPECT_EQ(form.DoModal(), 7);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_EQ(m_events, Events{}); // Escape never became OnCancel
}

TEST_F(ModalLoop, EscapeInsideAControlParentPageActsOnTheTopLevelDialog) {
    CFormDlg form("form", m_events, &m_host);
    CDialog page(IDD_UI_PAGE);
    form.m_onInit = [&] {
        page.Create(IDD_UI_PAGE, &form);
        ::SetWindowLongPtrW(page.m_hWnd, GWL_EXSTYLE,
                            ::GetWindowLongPtrW(page.m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        page.ShowWindow(SW_SHOW);
    };
    m_driver.WaitFor("form shown", [&] { return Shown(form); }).Do("Escape in the page", [&] {
        // The key goes to a control of the page, yet the form's OnCancel runs and DoModal returns
        // IDCANCEL.
        PostKey(::GetDlgItem(page.m_hWnd, IDC_PAGE_EDIT), VK_ESCAPE);
    });
    m_driver.Start();
    EXPECT_EQ(form.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_EQ(m_events, Events{"form OnCancel"});
}

TEST_F(ModalLoop, NestedDialogRunsItsOwnLoopAndReturnsToTheOuterOne) {
    CFormDlg outer("outer", m_events, &m_host);
    CFormDlg inner("inner", m_events, &outer);
    bool outerEnabledDuring = true, hostEnabledDuring = true;
    HWND innerOwner = nullptr, outerWindow = nullptr;
    outer.m_onOpen = [&] {
        // The inner DoModal runs inside the outer loop's command handler and returns before this
        // line logs, so its result appears after its own OnCancel.
        m_events.push_back("inner returned " + std::to_string(inner.DoModal()));
    };
    m_driver.WaitFor("outer shown", [&] { return Shown(outer); })
        .Do("click open",
            [&] { ::PostMessageW(::GetDlgItem(outer.m_hWnd, IDC_FORM_OPEN), BM_CLICK, 0, 0); })
        .WaitFor("inner shown", [&] { return Shown(inner); })
        .Do("look, then Escape in the inner dialog",
            [&] {
                // Snapshot taken while the inner loop runs: outer and host should both be
                // disabled, and the outer dialog should own the inner.
                outerEnabledDuring = ::IsWindowEnabled(outer.m_hWnd);
                hostEnabledDuring = ::IsWindowEnabled(m_host.m_hWnd);
                innerOwner = ::GetWindow(inner.m_hWnd, GW_OWNER);
                outerWindow = outer.m_hWnd;
                // After this, the script waits until the inner window is gone and the outer one is
                // enabled and active, so the next Escape is served by the outer loop.
                PostKey(inner.Edit(), VK_ESCAPE);
            })
        .WaitFor("inner gone", [&] { return inner.m_hWnd == nullptr; })
        .WaitFor(
            "outer enabled and active",
            [&] { return ::IsWindowEnabled(outer.m_hWnd) && ::GetActiveWindow() == outer.m_hWnd; })
        .Do("Escape in the outer dialog", [&] { PostKey(outer.Edit(), VK_ESCAPE); });
    m_driver.Start();
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_FALSE(outerEnabledDuring);
    EXPECT_FALSE(hostEnabledDuring);
    EXPECT_EQ(innerOwner, outerWindow);
    // 2 is IDCANCEL, the inner dialog's result.
    EXPECT_EQ(m_events, (Events{"inner OnCancel", "inner returned 2", "outer OnCancel"}));
    EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));
}

TEST_F(ModalLoop, OuterDialogEndedFromInsideWaitsForTheInnerLoop) {
    CFormDlg outer("outer", m_events, &m_host);
    CFormDlg inner("inner", m_events, &outer);
    outer.m_onOpen = [&] {
        m_events.push_back("inner returned " + std::to_string(inner.DoModal()));
    };
    m_driver.WaitFor("outer shown", [&] { return Shown(outer); })
        .Do("click open",
            [&] { ::PostMessageW(::GetDlgItem(outer.m_hWnd, IDC_FORM_OPEN), BM_CLICK, 0, 0); })
        .WaitFor("inner shown", [&] { return Shown(inner); })
        .Do("end the outer dialog, type into the inner",
            [&] {
                // The outer dialog is told to end while the inner loop still runs; the inner
                // dialog keeps taking keys, and the outer DoModal returns 5 only after the inner
                // one returns 6.
                outer.EndDialog(5);
                PostKey(inner.Edit(), 'X');
            })
        .WaitFor("inner still serves keys", [&] { return WindowTextUtf16(inner.Edit()) == L"x"; })
        .Do("end the inner dialog", [&] { inner.EndDialog(6); });
    m_driver.Start();
    EXPECT_EQ(outer.DoModal(), 5);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    // Neither OnCancel runs, since both dialogs end through EndDialog.
    EXPECT_EQ(m_events, Events{"inner returned 6"});
}

TEST_F(ModalLoop, QuitEndsEveryLoopAndStaysQueued) {
    CFormDlg outer("outer", m_events, &m_host);
    CFormDlg inner("inner", m_events, &outer);
    outer.m_onOpen = [&] {
        m_events.push_back("inner returned " + std::to_string(inner.DoModal()));
    };
    m_driver.WaitFor("outer shown", [&] { return Shown(outer); })
        .Do("click open",
            [&] { ::PostMessageW(::GetDlgItem(outer.m_hWnd, IDC_FORM_OPEN), BM_CLICK, 0, 0); })
        .WaitFor("inner shown", [&] { return Shown(inner); })
        .Do("quit", [] { ::PostQuitMessage(42); });
    m_driver.Start();
    // WM_QUIT ends the inner and the outer loop, each with -1, destroys both windows and
    // re-enables the host, yet stays queued with its exit code.
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
    EXPECT_EQ(m_events, Events{"inner returned -1"});
    // The failure text carries the exit code given to PostQuitMessage.
    EXPECT_EQ(CDialog::LastModalFailure(), "a WM_QUIT (exit code 42) ended the loop");
    EXPECT_EQ(outer.m_hWnd, nullptr);
    EXPECT_EQ(inner.m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));
    int code = 0;
    // Taking the quit here keeps the fixture's TearDown check from failing.
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 42);
}

TEST_F(ModalLoop, EndDialogDuringInitialisationNeverRunsTheLoop) {
    CFormDlg form("form", m_events, &m_host);
    form.m_onInit = [&] { form.EndDialog(9); };
    // DoModal still returns the code, with no driver started, and the window is destroyed and the
    // owner left enabled.
    EXPECT_EQ(form.DoModal(), 9);
    EXPECT_EQ(form.m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));
}

TEST_F(ModalLoop, MissingTemplateReturnsMinusOneAndLeavesTheOwnerAlone) {
    CDialog missing(IDD_UI_MISSING, &m_host);
    // A missing template makes DoModal fail before any window exists: -1, a failure text naming
    // the template id, and an owner never disabled.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.m_hWnd, nullptr);
    EXPECT_EQ(CDialog::LastModalFailure(),
              "dialog template " + std::to_string(IDD_UI_MISSING) + " not found");
    EXPECT_TRUE(::IsWindowEnabled(m_host.m_hWnd));
}

TEST_F(ModalLoop, HelpKeyReachesTheApplicationsHelpHandler) {
    // A local application type whose table sends ID_HELP to Help; the real F1 below must reach it
    // through the modal loop.
    struct CHelpApp : CWinApp {
        int m_calls = 0;
        const MessageTable* GetMessageTable() const override {
            static const MessageEntry entries[] = {OnCommandEntry(ID_HELP, &CHelpApp::Help)};
            static const MessageTable table(CWinApp::GetMessageTable(), entries);
            return &table;
        }
        void Help() { ++m_calls; }
    } app;
    CFormDlg form("form", m_events, &m_host);
    m_driver.WaitFor("form shown", [&] { return Shown(form); })
        .WaitFor("form in the foreground", [&] { return BringToForeground(form.m_hWnd); })
        .Do("F1", [] { SendKeyPress(VK_F1); })
        .WaitFor("help", [&] { return app.m_calls == 1; })
        .Do("end", [&] { form.EndDialog(IDOK); });
    m_driver.Start();
    form.DoModal();
    EXPECT_TRUE(m_driver.Succeeded()) << m_driver.Failure();
}

// The other Windows tests rely on this: a script that gets stuck ends the modal loops
// instead of hanging the test program.
TEST_F(ModalLoop, StuckDriverStepEndsTheLoopsAndSaysWhichStepFailed) {
    CFormDlg outer("outer", m_events, &m_host);
    CFormDlg inner("inner", m_events, &outer);
    // The script never ends the inner dialog, so both loops are still running when the step gets
    // stuck.
    outer.m_onOpen = [&] { inner.DoModal(); };
    ModalDriver driver(200);
    driver.WaitFor("outer shown", [&] { return Shown(outer); })
        .Do("click open",
            [&] { ::PostMessageW(::GetDlgItem(outer.m_hWnd, IDC_FORM_OPEN), BM_CLICK, 0, 0); })
        .WaitFor("something that never happens", [] { return false; })
        .Do("never run", [] {});
    driver.Start();
    // The stuck step makes the driver end both loops, so the outer DoModal returns -1 and the
    // inner window is gone.
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_FALSE(driver.Succeeded());
    // Steps are numbered from 1 in the order added, so the third WaitFor or Do is step 3, named in
    // the text.
    EXPECT_EQ(driver.Failure(), "step 3 (something that never happens) timed out");
    EXPECT_EQ(inner.m_hWnd, nullptr);
    driver.Stop(); // takes its WM_QUIT back: the fixture checks none is left
}

TEST(ModelessDialog, CreateInitialisesAndEndDialogOnlyHides) {
    Events events;
    CFormDlg form("form", events, nullptr);
    // Create runs OnInitDialog, which puts this text into the edit.
    form.m_text = "初期値";
    ASSERT_TRUE(form.Create(IDD_UI_FORM));
    EXPECT_EQ(WindowTextSjis(form.Edit()), "初期値"); // OnInitDialog exchanged it
    form.ShowWindow(SW_SHOW);
    // For a modeless dialog EndDialog only hides; the window survives.
    form.EndDialog(IDOK);
    EXPECT_FALSE(::IsWindowVisible(form.m_hWnd));
    EXPECT_TRUE(::IsWindow(form.m_hWnd));
    form.SendMessage(WM_COMMAND, IDOK); // Enter's command: OnOK, which only hides again
    EXPECT_EQ(events, Events{"form OnOK"});
    EXPECT_TRUE(::IsWindow(form.m_hWnd));
    EXPECT_FALSE(form.Create(IDD_UI_FORM)); // one window per object
}

TEST(ModelessDialog, MissingTemplateFails) {
    CDialog missing(IDD_UI_MISSING);
    // Create reports a missing template with FALSE and leaves no handle behind.
    EXPECT_FALSE(missing.Create(IDD_UI_MISSING));
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

} // namespace
