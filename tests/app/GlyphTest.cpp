// Every text of every window of the program has a glyph in the font that draws it: the
// main window with each page, the three input dialogs, the key capture window, the load
// warnings, the save errors and the question, in Japanese and in English. A template
// whose own font has the glyphs keeps that font.
//
// This suite runs twice: in the usual prefix, where scripts/wine.reg maps the templates'
// faces to a Japanese one, and in a prefix made without it (tests/app/CMakeLists.txt;
// QV_PLAIN_PREFIX is set there), where those faces are Latin ones and only a system
// Japanese face has the glyphs.

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <sstream>

#include "app/LanguageSetting.h"
#include "config/ConfigData.h"
#include "res/resource.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/win/WinTestUtil.h"
#include "ui/Dpi.h"
#include "ui/FontDC.h"
#include "ui/TextCodec.h"

namespace {

// What differs between the languages: the faces the templates name (the main window's,
// and every other dialog's) and the captions the dialogs are found by.
struct LanguageCase {
    Language language;
    const wchar_t* mainFace;
    const wchar_t* dialogFace;
    const char* keyConfigCaption;
    const char* padConfigCaption;
    const char* inputAssignCaption;
    const char* captureCaption;
};
const LanguageCase kJapanese = {
    Language::Japanese,         L"MS UI Gothic", L"MS Shell Dlg",
    "キーボード、キー割り当て", "Dialog",        "入力→プレイヤー　割り当て",
    "キーボードキー設定"};
const LanguageCase kEnglish = {Language::English,   L"MS Shell Dlg",
                               L"MS Shell Dlg",     "Keyboard key assignment",
                               "Pad buttons",       "Input to player assignment",
                               "Set a keyboard key"};

std::string Narrow(const std::wstring& text) {
    return Utf16ToSjis(text);
}

// The characters of `text` that `font` has no glyph for (line breaks aside).
std::wstring MissingGlyphs(HFONT font, const std::wstring& text) {
    std::wstring missing;
    const CFontDC dc(nullptr, font);
    for (wchar_t c : text) {
        if (c == L'\n' || c == L'\r')
            continue;
        WORD glyph = 0;
        if (::GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
            glyph == 0xFFFF)
            missing.push_back(c);
    }
    return missing;
}

// The font a window draws its text with: the one it was given, else the system font.
HFONT DrawingFont(HWND window) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

std::wstring FaceOf(HFONT font) {
    LOGFONTW logFont = {};
    ::GetObjectW(font, sizeof logFont, &logFont);
    return logFont.lfFaceName;
}

// What a control shows: its text, and the items of a tab control or a combo box.
std::vector<std::wstring> ShownTexts(HWND control) {
    std::vector<std::wstring> texts = {WindowTextUtf16(control)};
    const std::wstring cls = ClassOf(control);
    if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0) {
        const int count = static_cast<int>(::SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 128;
            ::SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&item));
            texts.push_back(text);
        }
    } else if (_wcsicmp(cls.c_str(), L"ComboBox") == 0) {
        for (const std::wstring& item : ComboItemsUtf16(control))
            texts.push_back(item);
    }
    return texts;
}

std::wstring AllTexts(HWND dialog) {
    std::wstring all;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        for (const std::wstring& text : ShownTexts(child))
            all += text + L"\n";
    return all;
}

// The templates' own font: 8 points of the face the template names, asked for as the
// dialog manager asks (any character set).
HFONT CreateTemplateFont(const wchar_t* face) {
    const int height = -::MulDiv(8, static_cast<int>(CDpi::OfScreen()), 72);
    return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                         0, face);
}

bool PlainPrefix() {
    const char* plain = std::getenv("QV_PLAIN_PREFIX");
    return plain && *plain;
}

// Walks windows and notes every text that its control's font cannot draw.
class GlyphAudit {
  public:
    // Every control of `window` and of its child dialogs (the pages).
    void Window(const std::string& name, HWND window) {
        m_windows.push_back(name);
        if (!window) {
            m_findings.push_back(name + ": no window");
            return;
        }
        Check(name, window, window);
        ::EnumChildWindows(window, &GlyphAudit::OnChild, reinterpret_cast<LPARAM>(this));
    }

    explicit GlyphAudit(Language language) : m_language(language) {}

    // A dialog whose template face has the glyphs of its texts keeps that face; one
    // whose template face lacks them has another face.
    void Font(const std::string& name, HWND dialog, const wchar_t* templateFace) {
        const HFONT own = CreateTemplateFont(templateFace);
        const bool ownHasGlyphs = MissingGlyphs(own, AllTexts(dialog)).empty();
        ::DeleteObject(own);
        const std::wstring used = FaceOf(DrawingFont(dialog));
        const std::string face = Narrow(templateFace);
        if (ownHasGlyphs && used != templateFace)
            m_findings.push_back(name + ": " + face + " has the glyphs, yet it uses " +
                                 Narrow(used));
        if (!ownHasGlyphs && used == templateFace)
            m_findings.push_back(name + ": keeps " + face + ", which lacks glyphs");
        // Else the proof proves nothing. English texts are ASCII: every face has them.
        if (m_language == Language::Japanese && PlainPrefix() && ownHasGlyphs)
            m_findings.push_back(name + ": in the plain prefix " + face +
                                 " should lack the glyphs");
    }

    const std::vector<std::string>& Windows() const { return m_windows; }
    const std::vector<std::string>& Findings() const { return m_findings; }
    int Characters() const { return m_characters; }

  private:
    static BOOL CALLBACK OnChild(HWND child, LPARAM param) {
        auto* audit = reinterpret_cast<GlyphAudit*>(param);
        audit->Check(audit->m_windows.back(), ::GetAncestor(child, GA_ROOT), child);
        return TRUE;
    }

    void Check(const std::string& name, HWND top, HWND control) {
        const HFONT font = DrawingFont(control);
        for (const std::wstring& text : ShownTexts(control)) {
            // The top-level window's caption is drawn in the title bar, not with its font.
            if (control == top)
                break;
            m_characters += static_cast<int>(text.size());
            const std::wstring missing = MissingGlyphs(font, text);
            if (!missing.empty())
                m_findings.push_back(name + ": \"" + Narrow(text) + "\" lacks \"" +
                                     Narrow(missing) + "\" in " + Narrow(FaceOf(font)));
        }
    }

    Language m_language;
    std::vector<std::string> m_windows;
    std::vector<std::string> m_findings;
    int m_characters = 0;
};

// Steps: audit the next message box, then press `button`; when the answer closes the
// main window the script ends there.
void AuditNextBox(ModalDriver& driver, MessageBoxWatcher& boxes, GlyphAudit& audit,
                  const std::string& name, int button, bool closesWindow = false) {
    auto answered = std::make_shared<HWND>(nullptr);
    driver.WaitFor(name, [&boxes] { return boxes.OpenBox() != nullptr; })
        .Do("audit " + name, [&boxes, &audit, name, button, answered] {
            *answered = boxes.OpenBox();
            audit.Window(name, *answered);
            MessageBoxWatcher::Press(*answered, button);
        });
    if (!closesWindow)
        driver.WaitFor(name + " gone", [answered] { return !::IsWindow(*answered); });
}

class GlyphTest : public MainWindowTest {
  protected:
    void TearDown() override {
        CLanguageSetting::Apply(Language::Japanese);
        MainWindowTest::TearDown();
    }
    void AuditEveryWindow(const LanguageCase& lang);
};

TEST_F(GlyphTest, EveryWindowHasAGlyphForEachCharacterOfItsTexts) {
    AuditEveryWindow(kJapanese);
}

TEST_F(GlyphTest, EveryEnglishWindowHasAGlyphForEachCharacterOfItsTexts) {
    CLanguageSetting::Apply(Language::English);
    AuditEveryWindow(kEnglish);
}

void GlyphTest::AuditEveryWindow(const LanguageCase& lang) {
    const wchar_t* const kMainFace = lang.mainFace;
    const wchar_t* const kDialogFace = lang.dialogFace;
    // No system folder: both loads fail (two warnings), both saves fail (two errors and
    // the question).
    UseGameDir(GameDir::SystemFolder::Missing);
    LoadRecord();
    GlyphAudit audit(lang.language);

    AuditNextBox(m_driver, m_boxes, audit, "warning config.dat", IDOK);
    AuditNextBox(m_driver, m_boxes, audit, "warning config2.dat", IDOK);
    WaitForWindow();
    m_driver.Do("main window's font", [&] { audit.Font("main window", m_dlg.m_hWnd, kMainFace); });
    for (int page = 0; page < 4; ++page) {
        SelectTab(page);
        m_driver.Do("audit page", [&, page] {
            const std::string name = "main window, page " + std::to_string(page + 1);
            audit.Window(name, m_dlg.m_hWnd);
            audit.Font(name, m_dlg.Page(page), kDialogFace);
        });
    }

    struct InputDialog {
        const char* name;
        int button;
        const char* caption;
    };
    const InputDialog kInputDialogs[] = {
        {"keyboard keys", IDC_KEYCONFIG, lang.keyConfigCaption},
        {"pad buttons", IDC_PADCONFIG, lang.padConfigCaption},
        {"input to player", IDC_INPUTASSIGN, lang.inputAssignCaption},
    };
    HWND open = nullptr;
    for (const InputDialog& d : kInputDialogs) {
        m_driver
            .Do(std::string("open ") + d.name,
                [&, d] {
                    // A click on the game page's button: its handler runs the dialog.
                    HWND button = m_dlg.Control(1, d.button);
                    ::PostMessageW(m_dlg.Page(1), WM_COMMAND, MAKEWPARAM(d.button, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(button));
                })
            .WaitFor(d.name,
                     [&, d] {
                         open = FindThreadWindow(d.caption);
                         return open && ::IsWindowVisible(open);
                     })
            .Do(std::string("audit ") + d.name, [&, d] {
                audit.Window(d.name, open);
                audit.Font(d.name, open, kDialogFace);
            });
        if (d.button == IDC_KEYCONFIG) {
            auto capture = std::make_shared<HWND>(nullptr);
            m_driver
                .Do("open the capture window",
                    [&] {
                        ::PostMessageW(
                            open, WM_COMMAND, MAKEWPARAM(IDC_KEY_CHANGE_FIRST, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(open, IDC_KEY_CHANGE_FIRST)));
                    })
                .WaitFor("capture window",
                         [capture, &lang] {
                             *capture = FindThreadWindow(lang.captureCaption);
                             return *capture && ::IsWindowVisible(*capture);
                         })
                .Do("audit the capture window",
                    [&, capture] {
                        audit.Window("capture window", *capture);
                        audit.Font("capture window", *capture, kDialogFace);
                        ::PostMessageW(*capture, WM_COMMAND, IDCANCEL, 0);
                    })
                .WaitFor("capture window gone", [capture] { return !::IsWindow(*capture); });
        }
        m_driver
            .Do(std::string("close ") + d.name,
                [&] { ::PostMessageW(open, WM_COMMAND, IDCANCEL, 0); })
            .WaitFor(std::string(d.name) + " gone", [&] { return !::IsWindow(open); });
    }

    PostClose();
    AuditNextBox(m_driver, m_boxes, audit, "save error config.dat", IDOK);
    AuditNextBox(m_driver, m_boxes, audit, "save error config2.dat", IDOK);
    AuditNextBox(m_driver, m_boxes, audit, "question", IDYES, true);
    RunMainWindow();

    const std::vector<std::string> expected = {"warning config.dat",
                                               "warning config2.dat",
                                               "main window, page 1",
                                               "main window, page 2",
                                               "main window, page 3",
                                               "main window, page 4",
                                               "keyboard keys",
                                               "capture window",
                                               "pad buttons",
                                               "input to player",
                                               "save error config.dat",
                                               "save error config2.dat",
                                               "question"};
    EXPECT_EQ(audit.Windows(), expected);
    std::ostringstream findings;
    for (const std::string& finding : audit.Findings())
        findings << "\n  " << finding;
    EXPECT_TRUE(audit.Findings().empty()) << findings.str();
    // Not a vacuous pass: the windows' texts were read.
    EXPECT_GT(audit.Characters(), 500);
}

} // namespace
