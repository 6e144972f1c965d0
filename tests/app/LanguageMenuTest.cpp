// The system menu's "English (英語)" item can be read by every player, in both languages:
// drawn by the system where the menu's font has each of its glyphs, else by the window in
// a face that has them. What the window draws is read back from an enhanced metafile that
// the drawing went into: every text drawn and the font it was drawn in.
//
// This suite runs in the usual prefix and in a plain one (QV_PLAIN_PREFIX, see
// tests/app/CMakeLists.txt), whose menu font has no Japanese at all.

#include <windows.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "app/LanguageSetting.h"
#include "res/resource.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/FontDC.h"
#include "ui/String.h"
#include "ui/TextCodec.h"

namespace {

bool PlainPrefix() {
    const char* plain = std::getenv("QV_PLAIN_PREFIX");
    return plain && *plain;
}

// The characters of `text` that `font` has no glyph for.
std::wstring MissingGlyphs(const LOGFONTW& font, const std::wstring& text) {
    const HFONT created = ::CreateFontIndirectW(&font);
    std::wstring missing;
    {
        const CFontDC dc(nullptr, created);
        for (wchar_t c : text) {
            WORD glyph = 0;
            if (::GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
                glyph == 0xFFFF)
                missing.push_back(c);
        }
    }
    ::DeleteObject(created);
    return missing;
}

struct DrawnText {
    std::wstring text;
    LOGFONTW font;
};

// The texts a metafile draws, each with the font selected when it was drawn.
class MetafileTexts {
  public:
    explicit MetafileTexts(HENHMETAFILE metafile) {
        ::EnumEnhMetaFile(nullptr, metafile, &MetafileTexts::OnRecord, this, nullptr);
    }
    const std::vector<DrawnText>& Texts() const { return m_texts; }

  private:
    static int CALLBACK OnRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int,
                                 LPARAM param) {
        auto* self = reinterpret_cast<MetafileTexts*>(param);
        switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            self->m_fonts[font->ihFont] = font->elfw.elfLogFont;
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (object & 0x80000000) {
                LOGFONTW stock = {};
                if (::GetObjectW(::GetStockObject(static_cast<int>(object & 0x7FFFFFFF)),
                                 sizeof stock, &stock) == sizeof stock)
                    self->m_current = stock;
            } else if (self->m_fonts.count(object) != 0) {
                self->m_current = self->m_fonts[object];
            }
            break;
        }
        case EMR_EXTTEXTOUTW: {
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            const auto* chars = reinterpret_cast<const wchar_t*>(
                reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
            self->m_texts.push_back({std::wstring(chars, text->emrtext.nChars), self->m_current});
            break;
        }
        default:
            break;
        }
        return 1;
    }

    std::map<DWORD, LOGFONTW> m_fonts;
    LOGFONTW m_current = {};
    std::vector<DrawnText> m_texts;
};

LOGFONTW MenuFont() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMenuFont;
}

class LanguageMenuTest : public MainWindowTest {
  protected:
    void TearDown() override {
        CLanguageSetting::Apply(Language::Japanese);
        MainWindowTest::TearDown();
    }
    void ExpectReadableItem(bool english);
};

void LanguageMenuTest::ExpectReadableItem(bool english) {
    WriteFiles(kDefaultFlags1, 0);
    LoadRecord();
    const std::wstring expected = SjisToUtf16(CString::FromResource(IDS_MENU_ENGLISH).GetString());
    WaitForWindow();
    m_driver.Do("look at the item", [&] {
        HMENU menu = ::GetSystemMenu(m_dlg.m_hWnd, FALSE);
        wchar_t text[64] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = 64;
        ASSERT_TRUE(::GetMenuItemInfoW(menu, IDM_ENGLISH, FALSE, &info));
        EXPECT_EQ(Utf16ToSjis(text), Utf16ToSjis(expected)) << "the item keeps its text";
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, english);

        if ((info.fType & MFT_OWNERDRAW) == 0) {
            EXPECT_EQ(Utf16ToSjis(MissingGlyphs(MenuFont(), expected)), "")
                << "the system draws the item in a menu font without these";
            // Else the proof proves nothing: the plain prefix's menu font has no Japanese.
            EXPECT_FALSE(PlainPrefix()) << "in the plain prefix the menu font lacks 英語";
            return;
        }

        // As the menu asks: the size, then the drawing, here into a metafile.
        MEASUREITEMSTRUCT measure = {ODT_MENU, 0, IDM_ENGLISH, 0, 0, 0};
        ::SendMessageW(m_dlg.m_hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        ASSERT_GT(measure.itemWidth, 0u);
        ASSERT_GT(measure.itemHeight, 0u);
        const int checkColumn = ::GetSystemMetrics(SM_CXMENUCHECK);
        const HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.itemID = IDM_ENGLISH;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = english ? ODS_CHECKED : 0;
        draw.hwndItem = reinterpret_cast<HWND>(menu);
        draw.hDC = recorder;
        draw.rcItem = {0, 0, checkColumn + static_cast<LONG>(measure.itemWidth),
                       static_cast<LONG>(measure.itemHeight)};
        ::SendMessageW(m_dlg.m_hWnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        const HENHMETAFILE metafile = ::CloseEnhMetaFile(recorder);
        const MetafileTexts drawn(metafile);
        ::DeleteEnhMetaFile(metafile);

        std::wstring all;
        for (const DrawnText& piece : drawn.Texts()) {
            all += piece.text;
            EXPECT_EQ(Utf16ToSjis(MissingGlyphs(piece.font, piece.text)), "")
                << "\"" << Utf16ToSjis(piece.text) << "\" drawn in "
                << Utf16ToSjis(piece.font.lfFaceName);
            // The room the item asked for holds what it draws.
            const HFONT font = ::CreateFontIndirectW(&piece.font);
            SIZE extent = {};
            {
                const CFontDC dc(nullptr, font);
                ::GetTextExtentPoint32W(dc, piece.text.c_str(), static_cast<int>(piece.text.size()),
                                        &extent);
            }
            ::DeleteObject(font);
            EXPECT_LE(extent.cx, static_cast<LONG>(measure.itemWidth));
            EXPECT_LE(extent.cy, static_cast<LONG>(measure.itemHeight));
        }
        EXPECT_EQ(Utf16ToSjis(all), Utf16ToSjis(expected)) << "the whole text is drawn";
    });
    PostClose();
    RunMainWindow();
}

TEST_F(LanguageMenuTest, TheLanguageItemIsReadableInJapanese) {
    ExpectReadableItem(false);
}

TEST_F(LanguageMenuTest, TheLanguageItemIsReadableInEnglish) {
    CLanguageSetting::Apply(Language::English);
    ExpectReadableItem(true);
}

} // namespace
