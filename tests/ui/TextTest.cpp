// Shift-JIS <-> UTF-16 at the window-system boundary, and CString's bytes.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameDir.h"
#include "tests/support/win/WinTestUtil.h"
#include "tests/ui/ui_test_ids.h"
#include "ui/Dialog.h"
#include "ui/String.h"
#include "ui/TextCodec.h"

namespace {

// Both sides of each byte comparison go through Hex, so the tests compare bytes and not decoded
// text.
std::string HexOf(const std::string& bytes) {
    return Hex(Bytes(bytes.begin(), bytes.end()));
}

// One text as explicit Shift-JIS bytes together with the UTF-16 it must convert to, in either
// direction.
struct CodecCase {
    const char* name;
    std::string sjis; // explicit bytes, independent of the compiler's charset
    std::wstring utf16;
};

// The window test picks entries 0, 1, 2, 4 and 6 by position, so reordering or inserting here
// changes which cases it runs.
const CodecCase kCodecCases[] = {
    {"kanji", "\x8C\x78\x8D\x90", L"\u8B66\u544A"},                 // 警告
    {"trail byte 0x5C", "\x95\x5C\x8E\xA6", L"\u8868\u793A"},       // 表示
    {"half-width katakana", "\xB1\xB2\xB3", L"\uFF71\uFF72\uFF73"}, // ｱｲｳ
    {"arrow", "\x81\xA9 : A", L"\u2190 : A"},                       // ← : A
    {"cp932 wave dash", "\x81\x60", L"\uFF5E"},                     // ～
    {"ascii", "system/config.dat", L"system/config.dat"},
    {"empty", "", L""},
};

TEST(TextCodec, ConvertsBothWaysByteExact) {
    for (const CodecCase& c : kCodecCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SjisToUtf16(c.sjis), c.utf16);
        // The reverse direction is compared as bytes, so a lost or altered trail byte such as 0x5C
        // fails.
        EXPECT_EQ(HexOf(Utf16ToSjis(c.utf16)), HexOf(c.sjis));
    }
}

TEST(TextCodec, ProgramLiteralsAreShiftJis) {
    // The build compiles narrow literals to CP932; everything else relies on it.
    EXPECT_EQ(HexOf("警告"), HexOf("\x8C\x78\x8D\x90"));
    EXPECT_EQ(SjisToUtf16("システム設定(2)"), L"\u30B7\u30B9\u30C6\u30E0\u8A2D\u5B9A(2)");
}

struct FormatCase {
    const char* name;
    std::string expected;
    CString actual;
};

CString Formatted(const char* format, const char* arg) {
    CString s;
    s.Format(format, arg);
    return s;
}

TEST(CString, FormatIsByteExact) {
    CString numbers;
    // The expected result is "-1/00042/ff/ab  |%". Width 5 zero-pads 42, %x gives lowercase ff for
    // 255, %-4s pads ab to four bytes, and %% prints one percent sign.
    numbers.Format("%d/%05d/%x/%-4s|%%", -1, 42, 255, "ab");
    const std::string longArg(3000, 'x');
    const FormatCase cases[] = {
        {"arrow label", "\x81\xA9\x20\x3A\x20\x89\x45Shift", Formatted("← : %s", "右Shift")},
        {"letter label", "\x20\x41\x20\x3A\x20\x81\x40", Formatted(" A : %s", "\x81\x40")},
        {"0x5C trail bytes kept", "[\x95\x5C\x8E\xA6]", Formatted("[%s]", "表示")},
        {"numbers", "-1/00042/ff/ab  |%", numbers},
        {"longer than any buffer", "<" + longArg + ">", Formatted("<%s>", longArg.c_str())},
        {"empty", "", Formatted("%s", "")},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GetLength counts bytes, so a stored length that disagrees with the text fails here even
        // when the hex matches.
        EXPECT_EQ(c.actual.GetLength(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(HexOf(c.actual.GetString()), HexOf(c.expected));
    }
}

TEST(CString, FormatMayUseItsOwnTextAsArgument) {
    CString s("表");
    // Format reads s while it rewrites s, and the result must still be the old text followed by
    // the new piece.
    s.Format("%s%s", static_cast<const char*>(s), "示");
    EXPECT_EQ(s, "表示");
}

TEST(CString, ValueSemanticsAndComparison) {
    CString a("警告");
    CString b = a;
    b += "!";
    EXPECT_EQ(a, "警告");
    EXPECT_EQ(a.GetLength(), 4); // bytes, not characters
    EXPECT_NE(a, b);
    EXPECT_TRUE(b == "警告!");
    EXPECT_TRUE("警告" == a);
    // A null pointer, whether passed to the constructor or assigned, gives an empty string that
    // equals "".
    CString empty(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty, "");
    a = nullptr;
    EXPECT_TRUE(a.IsEmpty());
}

class WindowText : public ::testing::Test {
  protected:
    // Each test gets a freshly created modeless form, and a failed Create stops the test before
    // any control is used.
    void SetUp() override { ASSERT_TRUE(m_form.Create(IDD_UI_FORM)); }
    CDialog m_form{IDD_UI_FORM};
};

TEST_F(WindowText, ShiftJisInIdenticalBytesOutAndUtf16ForWindows) {
    const CodecCase* cases[] = {&kCodecCases[0], &kCodecCases[1], &kCodecCases[2], &kCodecCases[4],
                                &kCodecCases[6]};
    CWnd* edit = m_form.GetDlgItem(IDC_FORM_EDIT);
    ASSERT_NE(edit, nullptr);
    for (const CodecCase* c : cases) {
        SCOPED_TRACE(c->name);
        // The cast gives the braced list one element type, so each case runs on both the edit
        // control and the form's caption.
        for (CWnd* wnd : {edit, static_cast<CWnd*>(&m_form)}) {
            wnd->SetWindowText(c->sjis.c_str());
            EXPECT_EQ(WindowTextUtf16(wnd->m_hWnd), c->utf16);
            CString back;
            wnd->GetWindowText(back);
            EXPECT_EQ(HexOf(back.GetString()), HexOf(c->sjis));
        }
    }
}

// These texts come from the dialog template, not from SetWindowText, and must read back as
// Shift-JIS.
TEST_F(WindowText, TemplateTextsReadBackAsShiftJis) {
    CString caption, label;
    m_form.GetWindowText(caption);
    m_form.GetDlgItem(IDC_FORM_LABEL)->GetWindowText(label);
    EXPECT_EQ(caption, "テスト用ダイアログ");
    EXPECT_EQ(label, "ラベル");
}

} // namespace
