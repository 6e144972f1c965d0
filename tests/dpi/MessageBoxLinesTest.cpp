// Our own message box (the one drawn where the message font lacks Japanese) at this run's
// scale breaks its texts where a reader expects: each line fits the text's control, no
// line starts with closing punctuation or a small kana, none ends with opening
// punctuation, and the lines hold the whole text. The program's longest texts, in both
// languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/LanguageSetting.h"
#include "res/resource.h"
#include "tests/support/win/MessageBoxWatcher.h"
#include "tests/support/win/ModalDriver.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/Dpi.h"
#include "ui/FontDC.h"
#include "ui/FontFallback.h"
#include "ui/LineBreaker.h"
#include "ui/MessageBox.h"
#include "ui/String.h"
#include "ui/TextCodec.h"

namespace {

std::wstring Resource(UINT id) {
    return SjisToUtf16(CString::FromResource(id).GetString());
}

std::wstring WithoutBreaks(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c != L'\n' && c != L'\r' && c != L' ')
            out += c;
    }
    return out;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (wchar_t c : text) {
        if (c == L'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

struct Shown {
    std::vector<std::wstring> lines;
    std::vector<int> widths;
    int room = 0;
};

// Shows `text` in our box in the first Japanese face, reads the lines of its text control
// and their widths in its font, and answers.
Shown ShowAndRead(const std::wstring& text) {
    Shown shown;
    MessageBoxWatcher boxes(0);
    ModalDriver driver;
    driver.WaitFor("box", [&] { return boxes.OpenBox() != nullptr; }).Do("read", [&] {
        HWND box = boxes.OpenBox();
        for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (_wcsicmp(ClassOf(c).c_str(), L"Static") != 0 || WindowTextUtf16(c).empty())
                continue;
            RECT client;
            ::GetClientRect(c, &client);
            shown.room = client.right;
            shown.lines = Lines(WindowTextUtf16(c));
            const CFontDC dc(c, reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0)));
            for (const std::wstring& line : shown.lines) {
                RECT need = {0, 0, 0, 0};
                ::DrawTextW(dc, line.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                shown.widths.push_back(need.right);
            }
        }
        MessageBoxWatcher::Press(box, IDNO);
    });
    driver.Start();
    const std::vector<std::wstring>& faces = CFontFallback::JapaneseFaces();
    EXPECT_FALSE(faces.empty()) << "no Japanese face installed";
    if (!faces.empty())
        CMessageBox::ShowInFace(nullptr, text, L"?", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
                                faces.front());
    EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    return shown;
}

class MessageBoxLinesTest : public ::testing::TestWithParam<Language> {
  protected:
    void SetUp() override { CLanguageSetting::Apply(GetParam()); }
    void TearDown() override { CLanguageSetting::Apply(Language::Japanese); }
};

TEST_P(MessageBoxLinesTest, LinesFitAndBreakByTheRules) {
    CString badLanguage;
    badLanguage.Format(CString::FromResource(IDS_BAD_LANGUAGE), "QUORVEL_CONFIG_LANG", "fr",
                       "QUORVEL_CONFIG_LANG", "fr");
    const std::wstring texts[] = {
        Resource(IDS_CLOSE_QUESTION),         Resource(IDS_SAVE_FAILED_CONFIG2),
        Resource(IDS_LOAD_FAILED_CONFIG2),    Resource(IDS_ONE_FILE_PAIR),
        Resource(IDS_START_FILE_BUSY),        Resource(IDS_LOCK_IS_FOLDER),
        Resource(IDS_LOCK_IS_LINK),           Resource(IDS_LOCK_IS_SPECIAL),
        Resource(IDS_LOCK_NOT_OURS),          Resource(IDS_LOCK_CANNOT_MAKE),
        Resource(IDS_LOCK_REFUSED),           Resource(IDS_CLOSE_FOLDER_BUSY),
        Resource(IDS_CLOSE_QUESTION_BUSY),    Resource(IDS_CLOSE_QUESTION_FIX),
        SjisToUtf16(badLanguage.GetString()),
    };
    const UINT dpi = CDpi::OfScreen();
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(Utf16ToSjis(text) + " at " + std::to_string(dpi) + " dpi");
        const Shown shown = ShowAndRead(text);
        ASSERT_FALSE(shown.lines.empty()) << "no text control";
        std::wstring all;
        for (size_t i = 0; i < shown.lines.size(); ++i) {
            const std::wstring& line = shown.lines[i];
            all += line + L"\n";
            std::cout << "  [" << shown.widths[i] << "/" << shown.room << " px] "
                      << Utf16ToSjis(line) << "\n";
            EXPECT_LE(shown.widths[i], shown.room) << Utf16ToSjis(line);
            if (line.empty())
                continue;
            EXPECT_TRUE(CLineBreaker::MayStartLine(static_cast<char16_t>(line.front())))
                << Utf16ToSjis(line);
            EXPECT_TRUE(CLineBreaker::MayEndLine(static_cast<char16_t>(line.back())))
                << Utf16ToSjis(line);
        }
        EXPECT_EQ(Utf16ToSjis(WithoutBreaks(all)), Utf16ToSjis(WithoutBreaks(text)));
    }
}

// The close question's long Japanese sentence has a clause end late enough in each line:
// it breaks there, not inside ください as it did ("…くださ" "い。", "…く" "ださい。").
TEST(MessageBoxLines, TheJapaneseCloseQuestionBreaksAfterAClause) {
    CLanguageSetting::Apply(Language::Japanese);
    const Shown shown = ShowAndRead(Resource(IDS_CLOSE_QUESTION));
    ASSERT_GE(shown.lines.size(), 5u);
    const std::wstring clauseEnds = SjisToUtf16("、。？");
    for (const std::wstring& line : shown.lines) {
        if (line.empty())
            continue;
        EXPECT_NE(clauseEnds.find(line.back()), std::wstring::npos) << Utf16ToSjis(line);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MessageBoxLinesTest,
                         ::testing::Values(Language::Japanese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return info.param == Language::English ? "English" : "Japanese";
                         });

} // namespace
