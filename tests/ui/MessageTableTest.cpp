// Message tables: matching, derived-over-base precedence, results, command routing to the
// application, Default(); run-time class records; window objects and their handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/win/WinTestUtil.h"
#include "tests/ui/ui_test_ids.h"
#include "ui/Dialog.h"
#include "ui/WinApp.h"

namespace {

// A message number above WM_APP, a range the system leaves to applications, so only the base
// table's entry gives it a meaning here.
constexpr UINT WM_TEST_RAW = WM_APP + 1;
// Notification code used both by the base table's notify entry and by the header the notify test
// sends; that test also sends this code plus one to show that a different code is not matched.
constexpr UINT kTestNotify = 0x1234;

// Records which handler ran; the base table handles the open button, combo changes,
// a raw message and a notification.
class CBaseFormDlg : public CDialog {
    // Together with IMPLEMENT_DYNAMIC below, gives the class the run-time record whose name and
    // base the RuntimeClass test checks.
    DECLARE_DYNAMIC(CBaseFormDlg)
  public:
    CBaseFormDlg() : CDialog(IDD_UI_FORM) {}
    // Handler names in the order they ran; tests compare the whole vector, so an extra, missing or
    // repeated call fails them.
    std::vector<std::string> m_calls;

  protected:
    // The entries array and the table are function-local statics, built once on the first call and
    // shared by every instance; the table points at CDialog's table, so messages without an entry
    // here fall through to the dialog's own handling.
    const MessageTable* GetMessageTable() const override {
        static const MessageEntry entries[] = {
            OnControlEntry(BN_CLICKED, IDC_FORM_OPEN, &CBaseFormDlg::OnOpen),
            OnControlEntry(CBN_SELCHANGE, IDC_FORM_COMBO, &CBaseFormDlg::OnComboChange),
            OnMessageEntry(WM_TEST_RAW, &CBaseFormDlg::OnRaw),
            OnNotifyEntry(kTestNotify, IDC_FORM_COMBO, &CBaseFormDlg::OnTestNotify),
        };
        static const MessageTable table(CDialog::GetMessageTable(), entries);
        return &table;
    }
    void OnOpen() { m_calls.push_back("base open"); }
    void OnComboChange() { m_calls.push_back("base combo"); }
    // Returns the sum of both parameters, so the caller's result shows the arguments arrived
    // unchanged: 40 and 2 give 42.
    LRESULT OnRaw(WPARAM wParam, LPARAM lParam) {
        m_calls.push_back("raw");
        return static_cast<LRESULT>(wParam + lParam);
    }
    // The value written through result is what SendMessage of WM_NOTIFY returns to the sender,
    // 4321 in the notify test.
    void OnTestNotify(NMHDR* header, LRESULT* result) {
        m_calls.push_back("notify " + std::to_string(header->idFrom));
        *result = 4321;
    }
    // Logs without calling CDialog::OnCancel, so the close test can expect the window still to
    // exist after IDCANCEL reaches it.
    void OnCancel() override { m_calls.push_back("OnCancel"); }
    // An IDOK command does not reach this in these tests, since the derived table's IDOK entry
    // matches first.
    void OnOK() override { m_calls.push_back("OnOK"); }
};
IMPLEMENT_DYNAMIC(CBaseFormDlg, CDialog)

// Overrides the open button and IDOK, adds commands, keys, painting, drag icon and close.
class CDerivedFormDlg : public CBaseFormDlg {
    DECLARE_DYNAMIC(CDerivedFormDlg)
  public:
    // Only compared with the WM_QUERYDRAGICON result, never used as a cursor.
    HCURSOR m_dragIcon = reinterpret_cast<HCURSOR>(static_cast<INT_PTR>(0x5150));
    // When true, OnPaint defers to CDialog::OnPaint; the painting test relies on that to leave no
    // update region.
    bool m_paintDefault = true;
    // Parameters of the last WM_KEYDOWN, as the table unpacked them.
    std::vector<UINT> m_key;

  protected:
    // Chained to CBaseFormDlg's table, so its open-button entry is found before the base one,
    // while base entries it lacks, such as the combo change, are still reached.
    const MessageTable* GetMessageTable() const override {
        static const MessageEntry entries[] = {
            OnControlEntry(BN_CLICKED, IDC_FORM_OPEN, &CDerivedFormDlg::OnOpenDerived),
            OnCommandEntry(IDOK, &CDerivedFormDlg::OnOkCommand),
            OnCommandEntry(IDC_FORM_LABEL, &CDerivedFormDlg::OnLabelCommand),
            OnMessageEntry(WM_KEYDOWN, &CDerivedFormDlg::OnKeyDown),
            OnMessageEntry(WM_PAINT, &CDerivedFormDlg::OnPaint),
            OnMessageEntry(WM_QUERYDRAGICON, &CDerivedFormDlg::OnQueryDragIcon),
            OnMessageEntry(WM_CLOSE, &CDerivedFormDlg::OnClose),
            OnMessageEntry(WM_DESTROY, &CDerivedFormDlg::OnDestroy),
        };
        static const MessageTable table(CBaseFormDlg::GetMessageTable(), entries);
        return &table;
    }
    void OnOpenDerived() { m_calls.push_back("derived open"); }
    void OnOkCommand() { m_calls.push_back("ok command"); }
    void OnLabelCommand() { m_calls.push_back("label command"); }
    // The entry splits WM_KEYDOWN: nChar from wParam, nRepCnt from the low word of lParam and
    // nFlags from the high word, so MAKELPARAM(3, 0x4000 | 0x3F) arrives as 3 and 0x403F.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        m_key = {nChar, nRepCnt, nFlags};
        CDialog::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    void OnPaint() {
        m_calls.push_back("paint");
        if (m_paintDefault)
            CDialog::OnPaint();
    }
    // Its return value becomes the SendMessage result, which the results test compares with
    // m_dragIcon.
    HCURSOR OnQueryDragIcon() { return m_dragIcon; }
    void OnClose() {
        m_calls.push_back("close");
        Default(); // the dialog's default: WM_CLOSE becomes IDCANCEL
    }
    // Logs before chaining to CDialog::OnDestroy; the destroy test expects exactly this one entry
    // and a cleared handle afterwards.
    void OnDestroy() {
        m_calls.push_back("destroy");
        CDialog::OnDestroy();
    }
};
IMPLEMENT_DYNAMIC(CDerivedFormDlg, CBaseFormDlg)

class MessageTables : public ::testing::Test {
  protected:
    // Calls logged while the window is created are cleared, so each test's expectation starts from
    // an empty log.
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create(IDD_UI_FORM));
        m_dlg.m_calls.clear();
    }
    // Builds WM_COMMAND the way a control sends it: the id in the low word of wParam, the
    // notification code in the high word and the control's handle in lParam; the handler's result
    // is returned.
    LRESULT Command(UINT id, UINT code) {
        return m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, code),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(m_dlg.m_hWnd, id)));
    }
    using Calls = std::vector<std::string>;
    CDerivedFormDlg m_dlg;
};

// The open button's click runs only the derived handler, not both; the combo change, absent from
// the derived table, still reaches the base entry.
TEST_F(MessageTables, DerivedEntriesComeFirstAndBaseEntriesStillServe) {
    Command(IDC_FORM_OPEN, BN_CLICKED);
    Command(IDC_FORM_COMBO, CBN_SELCHANGE);
    EXPECT_EQ(m_dlg.m_calls, (Calls{"derived open", "base combo"}));
}

// IDOK has a command entry in the derived table, so OnOK never runs; IDCANCEL has no entry in
// either table here and reaches the virtual OnCancel.
TEST_F(MessageTables, IdokEntryOfDerivedClassReplacesOnOkButIdcancelStillReachesOnCancel) {
    Command(IDOK, BN_CLICKED);
    Command(IDCANCEL, BN_CLICKED);
    EXPECT_EQ(m_dlg.m_calls, (Calls{"ok command", "OnCancel"}));
}

// Codes 0 and 1 reach the label's command entry, so it logs twice; BN_SETFOCUS does not, and the
// combo entry ignores every code but CBN_SELCHANGE.
TEST_F(MessageTables, CommandEntriesTakeClicksAndAcceleratorsOnly) {
    Command(IDC_FORM_LABEL, 0); // click or menu
    Command(IDC_FORM_LABEL, 1); // accelerator
    Command(IDC_FORM_LABEL, BN_SETFOCUS);
    Command(IDC_FORM_COMBO, CBN_DROPDOWN); // the combo entry wants CBN_SELCHANGE only
    EXPECT_EQ(m_dlg.m_calls, (Calls{"label command", "label command"}));
}

TEST_F(MessageTables, NotifyResultReachesTheSenderThroughTheDialogResult) {
    // Fields in order: sender handle, sender id, notification code.
    NMHDR header{::GetDlgItem(m_dlg.m_hWnd, IDC_FORM_COMBO), IDC_FORM_COMBO, kTestNotify};
    EXPECT_EQ(m_dlg.SendMessage(WM_NOTIFY, IDC_FORM_COMBO, reinterpret_cast<LPARAM>(&header)),
              4321);
    // Each of these headers differs from the matching one in a single field, code or sender id,
    // and each must return 0 without a log entry.
    NMHDR otherCode{header.hwndFrom, IDC_FORM_COMBO, kTestNotify + 1};
    NMHDR otherId{header.hwndFrom, IDC_FORM_EDIT, kTestNotify};
    EXPECT_EQ(m_dlg.SendMessage(WM_NOTIFY, IDC_FORM_COMBO, reinterpret_cast<LPARAM>(&otherCode)),
              0);
    EXPECT_EQ(m_dlg.SendMessage(WM_NOTIFY, IDC_FORM_EDIT, reinterpret_cast<LPARAM>(&otherId)), 0);
    EXPECT_EQ(m_dlg.m_calls, (Calls{"notify " + std::to_string(IDC_FORM_COMBO)}));
}

TEST_F(MessageTables, HandlerResultsAndArguments) {
    EXPECT_EQ(m_dlg.SendMessage(WM_TEST_RAW, 40, 2), 42);
    // WM_QUERYDRAGICON is one of the messages whose result a dialog returns directly.
    EXPECT_EQ(m_dlg.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(m_dlg.m_dragIcon));
    // The high word 0x4000 | 0x3F puts 0x4000 at bit 30 of lParam, the previous-key-state bit of
    // WM_KEYDOWN.
    m_dlg.SendMessage(WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x4000 | 0x3F));
    EXPECT_EQ(m_dlg.m_key, (std::vector<UINT>{VK_F5, 3, 0x4000 | 0x3F}));
}

TEST_F(MessageTables, DefaultRunsTheDialogsOwnProcessing) {
    // The dialog's default turns WM_CLOSE into a posted IDCANCEL (a plain window's default
    // would destroy it).
    m_dlg.SendMessage(WM_CLOSE);
    // The IDCANCEL is posted, not sent, so OnCancel only runs once pending messages are
    // dispatched.
    PumpPending();
    EXPECT_EQ(m_dlg.m_calls, (Calls{"close", "OnCancel"}));
    // Still a window because the base OnCancel does not end the dialog.
    EXPECT_TRUE(::IsWindow(m_dlg.m_hWnd));
}

TEST_F(MessageTables, DefaultPaintingValidatesOnce) {
    // Showing and updating once first absorbs the paint caused by showing, so only the
    // invalidation below counts.
    m_dlg.ShowWindow(SW_SHOW);
    ::UpdateWindow(m_dlg.m_hWnd);
    m_dlg.m_calls.clear();
    ::InvalidateRect(m_dlg.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_dlg.m_hWnd);
    // UpdateWindow sends WM_PAINT directly when the region is not empty, so exactly one entry is
    // logged.
    EXPECT_EQ(m_dlg.m_calls, (Calls{"paint"}));
    // FALSE from GetUpdateRect means nothing is left to paint, so CDialog::OnPaint validated the
    // window.
    EXPECT_FALSE(::GetUpdateRect(m_dlg.m_hWnd, nullptr, FALSE));
}

TEST_F(MessageTables, DestroyRunsItsHandlerAndForgetsTheHandle) {
    const HWND hWnd = m_dlg.m_hWnd;
    // While the object owns the window, the permanent map returns it for the handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &m_dlg);
    EXPECT_TRUE(m_dlg.DestroyWindow());
    EXPECT_EQ(m_dlg.m_calls, (Calls{"destroy"}));
    // After destruction both links are gone: the object's handle is null and the map has no entry
    // for the old handle.
    EXPECT_EQ(m_dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_TRUE(m_dlg.Create(IDD_UI_FORM)); // the object can carry a new window
}

// An application whose table adds a handler for ID_HELP, chained to CWinApp's own table.
class CHelpApp : public CWinApp {
  public:
    int m_helpCalls = 0;

  protected:
    const MessageTable* GetMessageTable() const override {
        static const MessageEntry entries[] = {OnCommandEntry(ID_HELP, &CHelpApp::OnTestHelp)};
        static const MessageTable table(CWinApp::GetMessageTable(), entries);
        return &table;
    }
    void OnTestHelp() { ++m_helpCalls; }
};

// Commands the window has no entry for are offered to the application: both the ID_HELP command
// and the WM_HELP message reach OnTestHelp.
TEST_F(MessageTables, CommandsTheWindowIgnoresGoOnToTheApplication) {
    CHelpApp app;
    Command(ID_HELP, 0);
    m_dlg.SendMessage(WM_HELP); // what F1 sends a dialog
    EXPECT_EQ(app.m_helpCalls, 2);
    Command(IDC_FORM_OPEN, BN_CLICKED); // handled by the window: not offered to the app
    EXPECT_EQ(app.m_helpCalls, 2);
}

TEST(WinAppTable, HelpCommandHasTheDefaultHandler) {
    CWinApp app;
    // OnCmdMsg reports whether some entry took the command: the base application table has one for
    // ID_HELP and none for IDOK.
    EXPECT_TRUE(app.OnCmdMsg(ID_HELP, 0));
    EXPECT_FALSE(app.OnCmdMsg(IDOK, 0));
}

// Every class from CDerivedFormDlg up to CObject must count for IsKindOf, while a derived class,
// or a class on another branch such as CWinApp or CWnd, must not.
TEST(RuntimeClass, RecordsNameTheClassAndItsBases) {
    CDerivedFormDlg derived;
    CBaseFormDlg base;
    CWinApp app;
    EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CDerivedFormDlg");
    EXPECT_EQ(derived.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CBaseFormDlg));
    for (const CRuntimeClass* cls :
         {RUNTIME_CLASS(CDerivedFormDlg), RUNTIME_CLASS(CBaseFormDlg), RUNTIME_CLASS(CDialog),
          RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CCmdTarget), RUNTIME_CLASS(CObject)}) {
        // Names the class in any failure, since the loop body is the same for all six classes.
        SCOPED_TRACE(cls->m_lpszClassName);
        EXPECT_TRUE(derived.IsKindOf(cls));
    }
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CDerivedFormDlg)));
    EXPECT_FALSE(derived.IsKindOf(RUNTIME_CLASS(CWinApp)));
    EXPECT_TRUE(app.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(app.IsKindOf(RUNTIME_CLASS(CWnd)));
}

class WindowObjects : public ::testing::Test {
  protected:
    // The host is top-level and the page is created as its child, giving a three-level chain of
    // edit, page and host.
    void SetUp() override {
        ASSERT_TRUE(m_host.Create(IDD_UI_HOST));
        ASSERT_TRUE(m_page.Create(IDD_UI_PAGE, &m_host));
    }
    CDialog m_host{IDD_UI_HOST};
    CDialog m_page{IDD_UI_PAGE};
};

TEST_F(WindowObjects, ControlWrappersAreStableAndBelongToTheirParent) {
    CWnd* edit = m_page.GetDlgItem(IDC_PAGE_EDIT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_hWnd, ::GetDlgItem(m_page.m_hWnd, IDC_PAGE_EDIT));
    // Asking again gives the same wrapper object, not a new one, and an unused id gives null.
    EXPECT_EQ(m_page.GetDlgItem(IDC_PAGE_EDIT), edit);
    EXPECT_EQ(m_page.GetDlgItem(9999), nullptr);
    // The control's wrapper is not in the permanent map, unlike the dialogs.
    EXPECT_EQ(CWnd::FromHandlePermanent(edit->m_hWnd), nullptr);
    EXPECT_EQ(edit->GetParent(), &m_page); // dialogs are their own objects
    // GetTopLevelParent walks past the page to the host, and the host is its own top-level parent.
    EXPECT_EQ(edit->GetTopLevelParent(), &m_host);
    EXPECT_EQ(m_page.GetParent(), &m_host);
    EXPECT_EQ(m_host.GetTopLevelParent(), &m_host);
    EXPECT_EQ(m_host.GetParent(), nullptr);
}

TEST_F(WindowObjects, WindowStateCallsReachTheWindow) {
    m_host.ShowWindow(SW_SHOW);
    // MoveWindow takes a child's position in its parent's client coordinates: the rectangle is 150
    // wide and, converted back into the host's client area, starts at 20,35.
    m_page.MoveWindow(20, 35, 150, 60, FALSE);
    m_page.ShowWindow(SW_SHOW);
    RECT client;
    m_page.GetClientRect(&client);
    EXPECT_EQ(client.left, 0);
    RECT outer;
    ::GetWindowRect(m_page.m_hWnd, &outer);
    EXPECT_EQ(outer.right - outer.left, 150);
    POINT origin{outer.left, outer.top};
    ::ScreenToClient(m_host.m_hWnd, &origin);
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 35);
    EXPECT_TRUE(m_page.IsWindowVisible());
    CWnd* check = m_page.GetDlgItem(IDC_PAGE_CHECK);
    // Disabling and re-enabling must each show at once through IsWindowEnabled.
    check->EnableWindow(FALSE);
    EXPECT_FALSE(check->IsWindowEnabled());
    check->EnableWindow(TRUE);
    EXPECT_TRUE(check->IsWindowEnabled());
    EXPECT_FALSE(m_host.IsIconic());
    m_page.ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_page.IsWindowVisible());
}

} // namespace
