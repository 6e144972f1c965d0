// DDX_Check / DDX_CBIndex / DDX_Text through UpdateData, both directions, on real controls.
#include <gtest/gtest.h>

#include "tests/support/win/WinTestUtil.h"
#include "tests/ui/ui_test_ids.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"

namespace {

// Binds each control of the form template to one member, plus one binding to id 999, which the
// template lacks, so the tests can run UpdateData both ways and compare the members against what
// the controls show.
class CExchangeDlg : public CDialog {
  public:
    CExchangeDlg() : CDialog(IDD_UI_FORM) {}

    int m_check = 0;
    int m_threeState = 0;
    int m_combo = 0;
    CString m_text;
    CString m_label;
    // Only the 999 binding touches this member; its starting 77 lets ControlsToMembers see that
    // exchanging with a missing control writes nothing.
    int m_absent = 77;

  protected:
    BOOL OnInitDialog() override {
        for (int i = 0; i < 3; ++i) {
            const wchar_t* items[] = {L"JPEG", L"PNG", L"BMP"};
            // The items must be in the combo before the base OnInitDialog, since the
            // initialisation test expects member 0 to show as the first item right after Create;
            // inserting at index i keeps them in array order.
            SendDlgItemMessage(IDC_FORM_COMBO, CB_INSERTSTRING, i,
                               reinterpret_cast<LPARAM>(items[i]));
        }
        return CDialog::OnInitDialog();
    }
    // UpdateData(FALSE) sends each member into its control and UpdateData(TRUE) reads each control
    // back into its member, both through this one list of bindings.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Check(pDX, IDC_FORM_CHECK, m_check);
        DDX_Check(pDX, IDC_FORM_3STATE, m_threeState);
        DDX_CBIndex(pDX, IDC_FORM_COMBO, m_combo);
        DDX_Text(pDX, IDC_FORM_EDIT, m_text);
        DDX_Text(pDX, IDC_FORM_LABEL, m_label);
        DDX_Check(pDX, 999, m_absent);
    }
};

class DataExchange : public ::testing::Test {
  protected:
    // The window is made modelessly from the same template, so each test starts from the state the
    // dialog had right after creation.
    void SetUp() override { ASSERT_TRUE(m_dlg.Create(IDD_UI_FORM)); }
    LRESULT Send(int id, UINT msg, WPARAM wParam = 0) {
        return m_dlg.SendDlgItemMessage(id, msg, wParam, 0);
    }
    CExchangeDlg m_dlg;
};

TEST_F(DataExchange, InitialisationWritesMembersIntoControls) {
    EXPECT_EQ(Send(IDC_FORM_CHECK, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Send(IDC_FORM_COMBO, CB_GETCURSEL), 0); // member 0 selects the first item
    EXPECT_EQ(WindowTextUtf16(::GetDlgItem(m_dlg.m_hWnd, IDC_FORM_LABEL)), L"");
}

TEST_F(DataExchange, MembersToControls) {
    struct Case {
        int check, combo;
        const char* text;
        LRESULT expectedCheck, expectedSel;
        const wchar_t* expectedText;
    };
    // A check of 5 still shows as checked, and a selection of -1 clears the combo so CB_GETCURSEL
    // gives CB_ERR; the texts go in as narrow strings and come out of both edit and label as
    // UTF-16.
    const Case cases[] = {
        {1, 2, "日本語テキスト", BST_CHECKED, 2, L"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8"},
        {0, -1, "", BST_UNCHECKED, CB_ERR, L""},
        {5, 0, "A : 表示", BST_CHECKED, 0, L"A : \u8868\u793A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_dlg.m_check = c.check;
        m_dlg.m_combo = c.combo;
        m_dlg.m_text = c.text;
        m_dlg.m_label = c.text;
        m_dlg.UpdateData(FALSE);
        EXPECT_EQ(Send(IDC_FORM_CHECK, BM_GETCHECK), c.expectedCheck);
        EXPECT_EQ(Send(IDC_FORM_COMBO, CB_GETCURSEL), c.expectedSel);
        EXPECT_EQ(WindowTextUtf16(::GetDlgItem(m_dlg.m_hWnd, IDC_FORM_EDIT)), c.expectedText);
        EXPECT_EQ(WindowTextUtf16(::GetDlgItem(m_dlg.m_hWnd, IDC_FORM_LABEL)), c.expectedText);
    }
}

TEST_F(DataExchange, ControlsToMembers) {
    struct Case {
        WPARAM check, threeState;
        WPARAM sel; // (WPARAM)-1 clears the selection
        const wchar_t* text;
        int expectedCheck, expectedThreeState, expectedCombo;
        const char* expectedText;
    };
    const Case cases[] = {
        {BST_CHECKED, BST_CHECKED, 1, L"\u8B66\u544A", 1, 1, 1, "警告"},
        {BST_UNCHECKED, BST_INDETERMINATE, static_cast<WPARAM>(-1), L"", 0, 0, -1, ""},
        {BST_CHECKED, BST_UNCHECKED, 2, L"\uFF71x", 1, 0, 2, "ｱx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedText);
        Send(IDC_FORM_CHECK, BM_SETCHECK, c.check);
        Send(IDC_FORM_3STATE, BM_SETCHECK, c.threeState);
        Send(IDC_FORM_COMBO, CB_SETCURSEL, c.sel);
        SetWindowTextW(::GetDlgItem(m_dlg.m_hWnd, IDC_FORM_EDIT), c.text);
        // 55 is none of the expected values, so a member that reads right afterwards was written
        // by this exchange, not left over from the case before.
        m_dlg.m_check = m_dlg.m_threeState = m_dlg.m_combo = 55;
        m_dlg.UpdateData(TRUE);
        EXPECT_EQ(m_dlg.m_check, c.expectedCheck);
        EXPECT_EQ(m_dlg.m_threeState, c.expectedThreeState);
        EXPECT_EQ(m_dlg.m_combo, c.expectedCombo);
        EXPECT_EQ(m_dlg.m_text, c.expectedText);
    }
    EXPECT_EQ(m_dlg.m_absent, 77); // a control the template lacks leaves its member alone
}

} // namespace
