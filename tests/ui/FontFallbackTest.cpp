// Japanese texts in a face that has their glyphs: reading and re-facing dialog templates,
// the choice of the face, and the message box we draw where the message font lacks them.
//
// These run in the usual test prefix, where "MS Shell Dlg" is a Japanese face; a Latin
// face is made by naming one the system has without Japanese glyphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/win/KeyPresser.h"
#include "tests/support/win/MessageBoxWatcher.h"
#include "tests/support/win/ModalDriver.h"
#include "tests/support/win/WinTestUtil.h"
#include "tests/ui/ui_test_ids.h"
#include "ui/DialogTemplate.h"
#include "ui/FontDC.h"
#include "ui/FontFallback.h"
#include "ui/MessageBox.h"
#include "ui/TextCodec.h"

namespace {

// Installed with Wine's own fonts: Latin glyphs only.
const wchar_t kLatinFace[] = L"Liberation Sans";
// From fonts-ipafont-gothic: the proportional and the monospaced Japanese face.
const wchar_t kJapaneseFace[] = L"IPAPGothic";
// Expected after kJapaneseFace in the list CFontFallback offers; the fallback tests expect the
// proportional face to be the list's first entry.
const wchar_t kJapaneseMonoFace[] = L"IPAGothic";

// The tests write Japanese as narrow literals; W turns each into the UTF-16 that controls,
// templates and fonts are compared in.
std::wstring W(const char* sjis) {
    return SjisToUtf16(sjis);
}

// Loads from the running executable, where the test dialogs live; a missing id gives a template
// whose IsValid is false, as the broken-template test checks.
CDialogTemplate Resource(UINT id) {
    return CDialogTemplate::Load(::GetModuleHandleW(nullptr), id);
}

// A negative height asks for an 11-pixel character height; copying at most LF_FACESIZE - 1
// characters leaves the zeroed last slot as the terminator.
LOGFONTW FontOf(const wchar_t* face) {
    LOGFONTW font = {};
    font.lfHeight = -11;
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Handles nothing, so dialogs made from templates in these tests get only the dialog manager's own
// behaviour.
INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// One child window as the tests compare it: equality needs the same id, the same text and the same
// rectangle.
struct Control {
    int id;
    std::wstring text;
    RECT rect; // in the dialog's client area
    bool operator==(const Control& o) const {
        return id == o.id && text == o.text && EqualRect(&rect, &o.rect);
    }
};

// Walks the children in z-order and turns each window rectangle from screen into dialog client
// coordinates, mapping its two corners as two points.
std::vector<Control> Controls(HWND dialog) {
    std::vector<Control> controls;
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT rect;
        ::GetWindowRect(c, &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        controls.push_back({::GetDlgCtrlID(c), WindowTextUtf16(c), rect});
    }
    return controls;
}

// Texts joins the control texts with a newline between them and none at the end, so the expected
// string is built the same way from the list.
TEST(DialogTemplateTest, ReadsTheFontAndEveryTextOfBothFormats) {
    const struct {
        const char* what;
        UINT id;
        std::wstring caption;
        std::vector<std::wstring> controls; // the texts; empty ones and icon ids are none
    } cases[] = {
        {"DIALOGEX pop-up",
         IDD_UI_FORM,
         W("テスト用ダイアログ"),
         {W("チェック"), W("ラベル"), W("開く"), W("三状態")}},
        {"DIALOGEX child without caption", IDD_UI_PAGE, L"", {W("ページ")}},
        {"DIALOG with an icon control", IDD_UI_CLASSIC, L"Classic", {L"plain text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CDialogTemplate dialog = Resource(c.id);
        ASSERT_TRUE(dialog.IsValid());
        ASSERT_TRUE(dialog.HasFont());
        // All three resources are expected to name MS Shell Dlg at 8 points, so the cases differ
        // only in caption and texts.
        EXPECT_EQ(dialog.GetFont().face, L"MS Shell Dlg");
        EXPECT_EQ(dialog.GetFont().pointSize, 8);
        EXPECT_EQ(dialog.Caption(), c.caption);
        std::wstring expected;
        for (const std::wstring& text : c.controls)
            expected += (expected.empty() ? L"" : L"\n") + text;
        EXPECT_EQ(dialog.Texts(), expected);
    }
}

TEST(DialogTemplateTest, AnotherFaceChangesOnlyTheFace) {
    // Besides names of one to four letters, the list holds the resource's own face and a Japanese
    // one.
    const std::wstring faces[] = {L"A", L"AB", L"ABC", L"ABCD", L"MS Shell Dlg", kJapaneseFace};
    for (UINT id : {IDD_UI_FORM, IDD_UI_CLASSIC}) {
        const CDialogTemplate resource = Resource(id);
        ASSERT_TRUE(resource.IsValid());
        // The same face gives the resource back byte for byte.
        const CDialogTemplate same = resource.WithFace(resource.GetFont().face);
        ASSERT_EQ(same.Size(), resource.Size());
        EXPECT_EQ(std::memcmp(same.Get(), resource.Get(), resource.Size()), 0);

        // The controls of the unchanged dialog are the reference that each re-faced copy is
        // compared with.
        HWND original = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), resource.Get(),
                                                     nullptr, QuietProc, 0);
        ASSERT_NE(original, nullptr);
        const std::vector<Control> originalControls = Controls(original);
        ::DestroyWindow(original);
        for (const std::wstring& face : faces) {
            SCOPED_TRACE(Utf16ToSjis(face));
            // Face names of every length modulo 4: the controls must stay DWORD-aligned.
            const CDialogTemplate copy = resource.WithFace(face);
            ASSERT_TRUE(copy.IsValid());
            EXPECT_EQ(copy.GetFont().face, face);
            EXPECT_EQ(copy.GetFont().pointSize, resource.GetFont().pointSize);
            EXPECT_EQ(copy.Texts(), resource.Texts());
            // The dialog really uses the new face: the font it was given carries the face name
            // that the copy put in.
            HWND dialog = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), copy.Get(),
                                                       nullptr, QuietProc, 0);
            ASSERT_NE(dialog, nullptr);
            LOGFONTW used = {};
            ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)),
                         sizeof used, &used);
            EXPECT_EQ(std::wstring(used.lfFaceName), face);
            // Same controls with the same texts; with the same face, in the same places.
            std::vector<Control> controls = Controls(dialog);
            ASSERT_EQ(controls.size(), originalControls.size());
            for (size_t i = 0; i < controls.size(); ++i) {
                EXPECT_EQ(controls[i].id, originalControls[i].id);
                EXPECT_EQ(controls[i].text, originalControls[i].text);
            }
            // Positions are compared only for the face the resource already had, as another face
            // gives other dialog units and so other pixel rectangles.
            if (face == resource.GetFont().face) {
                EXPECT_EQ(controls, originalControls);
            }
            ::DestroyWindow(dialog);
        }
    }
}

TEST(DialogTemplateTest, ABrokenTemplateIsInvalid) {
    const CDialogTemplate resource = Resource(IDD_UI_FORM);
    const auto* bytes = reinterpret_cast<const unsigned char*>(resource.Get());
    // Cuts from nothing, through the header, to just short of the end; every truncation must be
    // rejected.
    const size_t cuts[] = {0, 10, 30, resource.Size() / 2, resource.Size() - 10};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const CDialogTemplate broken(bytes, cut);
        EXPECT_FALSE(broken.IsValid());
        // A broken template stays invalid when re-faced, and FaceFor gives no face for it.
        EXPECT_FALSE(broken.WithFace(kJapaneseFace).IsValid());
        EXPECT_FALSE(CFontFallback::FaceFor(broken).has_value());
    }
    EXPECT_FALSE(Resource(IDD_UI_MISSING).IsValid());
}

// Cases cover text the face lacks only in part, control characters, which count as present, and
// the empty text, which lacks nothing.
TEST(FontFallbackTest, GlyphsAreLookedUpInTheFontItself) {
    const struct {
        const wchar_t* face;
        std::wstring text;
        bool has;
    } cases[] = {
        {kLatinFace, L"Reset all", true},
        {kLatinFace, W("全て初期設定に戻す"), false},
        {kLatinFace, L"system/config.dat " + W("の"), false},
        {kLatinFace, L"two\r\nlines\ttab", true},
        {kJapaneseFace, W("全て初期設定に戻す"), true},
        {kJapaneseFace, W("入力→プレイヤー　割り当て"), true},
        {kJapaneseFace, L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToSjis(std::wstring(c.face) + L": " + c.text));
        EXPECT_EQ(CFontFallback::HasGlyphs(FontOf(c.face), c.text), c.has);
    }
}

TEST(FontFallbackTest, JapaneseFacesComeProportionalFirst) {
    const std::vector<std::wstring>& faces = CFontFallback::JapaneseFaces();
    const auto proportional = std::find(faces.begin(), faces.end(), kJapaneseFace);
    const auto monospaced = std::find(faces.begin(), faces.end(), kJapaneseMonoFace);
    ASSERT_NE(proportional, faces.end());
    ASSERT_NE(monospaced, faces.end());
    EXPECT_LT(proportional, monospaced);
    // Every entry must draw the test word, and none may be a face whose name begins with @.
    EXPECT_EQ(faces.front(), kJapaneseFace) << "the first installed preferred face";
    for (const std::wstring& face : faces) {
        EXPECT_NE(face.front(), L'@') << "no vertical faces";
        EXPECT_TRUE(CFontFallback::HasGlyphs(FontOf(face.c_str()), W("設定"))) << Utf16ToSjis(face);
    }
}

// The font is judged as the dialog manager makes it, without a dialog: for every kind of
// header, what it makes of a real dialog with that header.
TEST(FontFallbackTest, DialogFontIsTheFontTheDialogManagerMakes) {
    // The headers of four real resources, then custom DS_SETFONT headers with Shift-JIS charset:
    // bold italic, weight 0, a face not installed, a light italic Japanese face and the message
    // point size.
    std::vector<CDialogTemplate::Font> headers;
    for (UINT id : {IDD_UI_FORM, IDD_UI_PAGE, IDD_UI_CLASSIC, IDD_UI_TITLED})
        headers.push_back(Resource(id).GetFont());
    CDialogTemplate::Font custom;
    custom.fontStyles = DS_SETFONT;
    custom.charset = SHIFTJIS_CHARSET;
    for (const auto& [face, points, weight, italic] :
         {std::tuple{L"Tahoma", 11, 700, 1}, std::tuple{L"MS UI Gothic", 9, 0, 0},
          std::tuple{L"No Such Face", 10, 400, 0}, std::tuple{kJapaneseFace, 12, 300, 1},
          std::tuple{L"MS Shell Dlg", static_cast<int>(CFontFallback::kMessageFontPointSize),
                     0, 0}}) {
        custom.face = face;
        custom.pointSize = static_cast<WORD>(points);
        custom.weight = static_cast<WORD>(weight);
        custom.italic = static_cast<BYTE>(italic);
        headers.push_back(custom);
    }
    // The last header reuses custom, so it keeps the final tuple's weight 0, no italic and the
    // Shift-JIS charset, but takes DS_SHELLFONT, which includes the DS_SETFONT bit.
    custom.face = L"MS Shell Dlg";
    custom.pointSize = 8;
    custom.fontStyles = DS_SHELLFONT;
    headers.push_back(custom);

    for (const CDialogTemplate::Font& header : headers) {
        SCOPED_TRACE(Utf16ToSjis(header.face) + " " + std::to_string(header.pointSize));
        // An empty pop-up with just this header is enough for the dialog manager to make its font,
        // which is then read back through WM_GETFONT.
        const CDialogTemplate empty = CDialogTemplate::Empty(WS_POPUP, L"", header);
        HWND dialog = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), empty.Get(),
                                                   nullptr, QuietProc, 0);
        ASSERT_NE(dialog, nullptr);
        LOGFONTW made = {};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)),
                     sizeof made, &made);
        ::DestroyWindow(dialog);
        const LOGFONTW ours = CFontFallback::DialogFont(header);
        // Only height, weight, italic, charset and face are matched; the other LOGFONT fields are
        // left out.
        EXPECT_EQ(ours.lfHeight, made.lfHeight);
        EXPECT_EQ(ours.lfWeight, made.lfWeight);
        EXPECT_EQ(ours.lfItalic, made.lfItalic);
        EXPECT_EQ(ours.lfCharSet, made.lfCharSet);
        EXPECT_EQ(std::wstring(ours.lfFaceName), std::wstring(made.lfFaceName));
    }
}

TEST(FontFallbackTest, OnlyATemplateWhoseFontLacksItsGlyphsGetsAnotherFace) {
    const struct {
        const char* what;
        UINT id;
        const wchar_t* face; // the template's face, as the copy names it
        std::optional<std::wstring> expected;
    } cases[] = {
        {"Japanese texts, Japanese face", IDD_UI_FORM, L"MS Shell Dlg", std::nullopt},
        {"Japanese texts, Latin face", IDD_UI_FORM, kLatinFace, std::wstring(kJapaneseFace)},
        {"Japanese texts, face not installed", IDD_UI_PAGE, L"No Such Face",
         std::wstring(kJapaneseFace)},
        {"ASCII texts, Latin face", IDD_UI_CLASSIC, kLatinFace, std::nullopt},
        // The title bar draws the caption, in the window manager's font: a Japanese
        // caption over ASCII texts leaves the template's face alone.
        {"Japanese caption, ASCII texts, Latin face", IDD_UI_TITLED, kLatinFace, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // WithFace renames the resource's face, so one Japanese resource serves for a Japanese
        // face, a Latin one and one not installed.
        const CDialogTemplate dialog = Resource(c.id).WithFace(c.face);
        // FaceFor gives nullopt while the template's own font has every glyph its control texts
        // need, and otherwise kJapaneseFace, the first entry of JapaneseFaces on this system.
        EXPECT_EQ(CFontFallback::FaceFor(dialog), c.expected);
    }
}

// Our own box, shown under a script: what it showed, where its focus and its default
// button were, and how it answered.
struct BoxRun {
    MessageBoxRecord record;
    int focusId = 0;
    int defaultId = 0;
    bool ownerDisabled = false;
    // Whether the text static's rectangle holds its text as DrawText lays it out in the static's
    // own font.
    bool textFits = false;
    // Whether every child lies wholly within the box's client area and has a positive width.
    bool controlsInside = false;
    std::wstring face;
    // Set only by the answer step, which runs just for types whose Escape leaves the box open.
    bool openAfterEscape = false;
    int result = 0;
};

// `answer` is pressed when Escape leaves the box open (0: Escape closes it).
BoxRun RunBox(UINT type, int answer) {
    BoxRun run;
    // The owner is a visible pop-up so the run can check that the box disables it while open and
    // that it is enabled again afterwards.
    HWND owner = ::CreateWindowExW(0, L"Static", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                   nullptr, nullptr, nullptr, nullptr);
    MessageBoxWatcher boxes(0);
    ModalDriver driver;
    // Steps run in order while ShowInFace is blocked in the box: wait for the box, record its
    // state, then post Escape to whatever holds the focus.
    driver.WaitFor("box", [&] { return boxes.OpenBox() != nullptr; })
        .Do("look",
            [&] {
                HWND box = boxes.OpenBox();
                run.focusId = ::GetDlgCtrlID(::GetFocus());
                const LRESULT def = ::SendMessageW(box, DM_GETDEFID, 0, 0);
                // DM_GETDEFID puts DC_HASDEFID in the high word when a default exists; a result
                // with high word DC_HASDEFID and low word 7 gives defaultId 7, IDNO, and any other
                // high word gives 0.
                run.defaultId = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
                run.ownerDisabled = !::IsWindowEnabled(owner);
                RECT client;
                ::GetClientRect(box, &client);
                run.controlsInside = true;
                for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
                    RECT rect, inside;
                    ::GetWindowRect(c, &rect);
                    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
                    ::IntersectRect(&inside, &rect, &client);
                    // IntersectRect with the client area leaves the rectangle unchanged only when
                    // the child lies wholly inside; the width check also rejects a child with no
                    // width.
                    run.controlsInside =
                        run.controlsInside && ::EqualRect(&inside, &rect) && rect.right > rect.left;
                    wchar_t cls[16] = {};
                    ::GetClassNameW(c, cls, 16);
                    // Only Statics with text are measured; other children leave textFits and face
                    // untouched.
                    if (_wcsicmp(cls, L"Static") != 0 || WindowTextUtf16(c).empty())
                        continue;
                    // The text static is big enough for its text in its own font.
                    const auto font = reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0));
                    LOGFONTW logFont = {};
                    ::GetObjectW(font, sizeof logFont, &logFont);
                    run.face = logFont.lfFaceName;
                    // The width is fixed at the static's own and the height starts at 0, so
                    // DT_CALCRECT with word breaking sets the bottom to the height the wrapped
                    // text needs.
                    RECT need = {0, 0, rect.right - rect.left, 0};
                    const std::wstring text = WindowTextUtf16(c);
                    ::DrawTextW(CFontDC(c, font), text.c_str(), -1, &need,
                                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
                    run.textFits = need.right <= rect.right - rect.left &&
                                   need.bottom <= rect.bottom - rect.top;
                }
            })
        .Do("Escape", [&] { PostKey(::GetFocus(), VK_ESCAPE); });
    // Only types whose Escape leaves the box open get this step, which records that it stayed open
    // and presses the answer.
    if (answer != 0) {
        driver.Do("answer", [&] {
            HWND box = boxes.OpenBox();
            run.openAfterEscape = box != nullptr;
            if (box)
                MessageBoxWatcher::Press(box, answer);
        });
    }
    // Start has to come before ShowInFace, which does not return until a step closes the box.
    driver.Start();
    run.result =
        CMessageBox::ShowInFace(owner, W("設定を保存できませんでした。\n保存せずに終了しますか？"),
                                W("確認"), type, kJapaneseFace);
    EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    driver.Stop();
    EXPECT_TRUE(::IsWindowEnabled(owner)) << "the owner is enabled again";
    // The watcher's first record is the box that was shown; its owner must be the window passed
    // in.
    if (!boxes.Boxes().empty())
        run.record = boxes.Boxes().front();
    EXPECT_EQ(run.record.owner, owner);
    ::DestroyWindow(owner);
    return run;
}

// Buttons are listed by ascending id: Yes/No/Cancel gives IDCANCEL 2, IDYES 6 and IDNO 7, and
// Abort/Retry/Ignore gives 3, 4 and 5.
TEST(MessageBoxTest, OurBoxHasTheTypesButtonsIconDefaultAndEscape) {
    const struct {
        const char* what;
        UINT type;
        std::vector<int> buttons; // sorted ids
        int defaultId;
        bool icon;
        int escape; // what Escape answers; 0: the box stays open
        int answer; // pressed when Escape left it open
    } cases[] = {
        {"OK", MB_OK, {IDOK}, IDOK, false, IDOK, 0},
        {"Yes/No, warning, second default",
         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
         {IDYES, IDNO},
         IDNO,
         true,
         0,
         IDYES},
        {"OK/Cancel, information",
         MB_OKCANCEL | MB_ICONINFORMATION,
         {IDOK, IDCANCEL},
         IDOK,
         true,
         IDCANCEL,
         0},
        {"Yes/No/Cancel, third default",
         MB_YESNOCANCEL | MB_DEFBUTTON3,
         {IDCANCEL, IDYES, IDNO},
         IDCANCEL,
         false,
         IDCANCEL,
         0},
        {"Abort/Retry/Ignore, error",
         MB_ABORTRETRYIGNORE | MB_ICONERROR,
         {IDABORT, IDRETRY, IDIGNORE},
         IDABORT,
         true,
         0,
         IDIGNORE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxRun run = RunBox(c.type, c.answer);
        EXPECT_EQ(run.record.caption, "確認");
        EXPECT_EQ(run.record.text, "設定を保存できませんでした。\n保存せずに終了しますか？");
        EXPECT_EQ(run.record.buttons, c.buttons);
        EXPECT_EQ(run.record.hasIcon, c.icon);
        EXPECT_EQ(run.defaultId, c.defaultId);
        EXPECT_EQ(run.focusId, c.defaultId);
        EXPECT_TRUE(run.ownerDisabled);
        EXPECT_TRUE(run.textFits);
        EXPECT_TRUE(run.controlsInside);
        EXPECT_EQ(run.face, kJapaneseFace);
        // Escape closes only the boxes with a Cancel or a lone OK button; in the other cases the
        // pressed answer is what ShowInFace returns.
        EXPECT_EQ(run.openAfterEscape, c.escape == 0);
        EXPECT_EQ(run.result, c.escape != 0 ? c.escape : c.answer);
    }
}

// How a box looks from outside: its texts in child order, its client size, its font.
struct BoxLook {
    std::vector<std::wstring> texts;
    SIZE client = {};
    // The face of the last child read, since each child overwrites it.
    std::wstring face;
    bool operator==(const BoxLook& o) const {
        return texts == o.texts && client.cx == o.client.cx && client.cy == o.client.cy &&
               face == o.face;
    }
};

// gtest finds this printer for BoxLook, so a failed comparison shows size, face and texts in
// Shift-JIS rather than raw values.
void PrintTo(const BoxLook& look, std::ostream* out) {
    *out << look.client.cx << "x" << look.client.cy << " " << Utf16ToSjis(look.face) << " [";
    for (const std::wstring& text : look.texts)
        *out << " \"" << Utf16ToSjis(text) << "\"";
    *out << " ]";
}

// Shows one box through show, records it from a driver step, then answers IDNO to close it; the
// box's type must therefore have a No button.
template <typename Show> BoxLook LookAtBox(Show show) {
    BoxLook look;
    MessageBoxWatcher boxes(0);
    ModalDriver driver;
    driver.WaitFor("box", [&] { return boxes.OpenBox() != nullptr; }).Do("look", [&] {
        HWND box = boxes.OpenBox();
        for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            look.texts.push_back(WindowTextUtf16(c));
            LOGFONTW font = {};
            ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0)), sizeof font,
                         &font);
            look.face = font.lfFaceName;
        }
        RECT client;
        ::GetClientRect(box, &client);
        // The client rectangle starts at 0,0, so its right and bottom are its width and height.
        look.client = {client.right, client.bottom};
        MessageBoxWatcher::Press(box, IDNO);
    });
    driver.Start();
    show();
    EXPECT_TRUE(driver.Succeeded()) << driver.Failure();
    return look;
}

TEST(MessageBoxTest, WhereTheMessageFontHasTheGlyphsTheSystemsBoxShows) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const std::wstring text = W("設定を保存できませんでした。\n保存せずに終了しますか？");
    // The usual test prefix maps the message font to a Japanese face.
    ASSERT_TRUE(CFontFallback::HasGlyphs(metrics.lfMessageFont, text));
    const UINT type = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
    // Both calls get the same text, caption and type; ours must then look the same from outside,
    // with the same texts in order, client size and face.
    const BoxLook system =
        LookAtBox([&] { ::MessageBoxW(nullptr, text.c_str(), W("確認").c_str(), type); });
    const BoxLook ours = LookAtBox([&] { CMessageBox::Show(nullptr, text, W("確認"), type); });
    ASSERT_FALSE(system.texts.empty());
    EXPECT_EQ(ours, system);
}

// Help, right-aligned, cancel/try/continue and system- or task-modal types make ShowInFace return
// 0 without opening any box.
TEST(MessageBoxTest, TypesWeDoNotDrawAreLeftToTheSystem) {
    for (UINT type : {MB_OK | MB_HELP, MB_OK | MB_RIGHT, MB_CANCELTRYCONTINUE,
                      MB_OK | MB_SYSTEMMODAL, MB_YESNO | MB_TASKMODAL}) {
        SCOPED_TRACE(type);
        // A watcher made for each type records any box that opens; none must.
        MessageBoxWatcher boxes;
        EXPECT_EQ(CMessageBox::ShowInFace(nullptr, L"text", L"caption", type, kJapaneseFace), 0);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// Refuses the creation of the next dialog window ("#32770") of this thread, as a system
// short of window memory would, and lets every later one be made.
class RefuseNextDialog {
  public:
    // The count is static, shared with the static hook procedure, so each construction resets it.
    RefuseNextDialog() {
        s_refused = 0;
        // A CBT hook on this thread alone sees each window before it is created.
        m_hook = ::SetWindowsHookExW(WH_CBT, OnCbt, nullptr, ::GetCurrentThreadId());
    }
    ~RefuseNextDialog() { ::UnhookWindowsHookEx(m_hook); }
    RefuseNextDialog(const RefuseNextDialog&) = delete;
    RefuseNextDialog& operator=(const RefuseNextDialog&) = delete;
    static int Refused() { return s_refused; }

  private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && s_refused == 0) {
            const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
            // The dialog class may come as the atom 32770 or as the string #32770, so both forms
            // are matched.
            if (create->lpcs->lpszClass == MAKEINTATOM(32770) ||
                (!IS_INTRESOURCE(create->lpcs->lpszClass) &&
                 std::wstring(create->lpcs->lpszClass) == L"#32770")) {
                ++s_refused;
                // A nonzero answer to HCBT_CREATEWND stops the creation; s_refused going to 1 lets
                // every later window through.
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static int s_refused;
    HHOOK m_hook;
};
int RefuseNextDialog::s_refused = 0;

TEST(MessageBoxTest, WhenOurBoxCannotBeMadeTheSystemsBoxAsks) {
    // With IDYES the watcher answers the box it sees, and the test expects that answer to come
    // back from ShowInFace.
    MessageBoxWatcher boxes(IDYES);
    RefuseNextDialog refuse;
    const std::wstring text = W("設定を保存できませんでした。\n保存せずに終了しますか？");
    const int answer = CMessageBox::ShowInFace(nullptr, text, W("確認"),
                                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
                                               kJapaneseFace);
    // Exactly one refusal means our dialog was attempted and refused; the one box recorded is then
    // the system's, with the same caption and text.
    EXPECT_EQ(RefuseNextDialog::Refused(), 1) << "our box was never refused";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "確認");
    EXPECT_EQ(boxes.Boxes()[0].text, "設定を保存できませんでした。\n保存せずに終了しますか？");
    EXPECT_EQ(answer, IDYES);
}

} // namespace
