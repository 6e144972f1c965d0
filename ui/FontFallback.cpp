/*
 * Decides whether a template's font can show its texts and, when it cannot, picks an installed
 * Japanese face that can. FaceFor builds the LOGFONTW the dialog manager would make of the header
 * (DialogFont) and asks GDI for glyph indices (HasGlyphs); only on failure does JapaneseFaceFor
 * walk the ranked face list, which is enumerated and sorted once per process.
 */
#include "ui/FontFallback.h"

#include <algorithm>
#include <iterator>

#include "ui/Dpi.h"
#include "ui/FontDC.h"

namespace {

// The preferred faces, best first. Whether a face is monospaced comes from the system,
// which sorts IPAGothic after every proportional face.
const wchar_t* const kPreferredFaces[] = {
    L"MS UI Gothic",          L"Meiryo UI",  L"Yu Gothic UI", L"IPAPGothic", L"IPAexGothic",
    L"Noto Sans CJK JP",      L"VL PGothic", L"TakaoPGothic", L"MS PGothic", L"IPAGothic",
    L"Noto Sans Mono CJK JP", L"VL Gothic",  L"TakaoGothic",  L"MS Gothic",
};

// Deletes the font it created when it goes out of scope, so each trial font is freed after its
// check; a failed creation holds null.
class OwnedFont {
  public:
    explicit OwnedFont(const LOGFONTW& font) : m_font(::CreateFontIndirectW(&font)) {}
    ~OwnedFont() {
        if (m_font)
            ::DeleteObject(m_font);
    }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;
    HFONT Get() const { return m_font; }

  private:
    HFONT m_font;
};

struct InstalledFace {
    std::wstring name;
    bool monospaced;
};

// Returning 1 keeps the enumeration going; a face listed more than once keeps only its first
// entry, and the low two bits of lfPitchAndFamily give its pitch.
int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto* faces = reinterpret_cast<std::vector<InstalledFace>*>(param);
    const std::wstring name = font->lfFaceName;
    // '@' faces are the vertical forms of a face.
    if (name.empty() || name[0] == L'@')
        return 1;
    const bool known = std::any_of(faces->begin(), faces->end(),
                                   [&](const InstalledFace& f) { return f.name == name; });
    if (!known)
        faces->push_back({name, (font->lfPitchAndFamily & 0x3) == FIXED_PITCH});
    return 1;
}

// Case-insensitive; a face not listed gets the list's length, 14, and so ranks after every listed
// face, while IPAGothic gets 9.
size_t PreferredRank(const std::wstring& face) {
    const auto found =
        std::find_if(std::begin(kPreferredFaces), std::end(kPreferredFaces),
                     [&](const wchar_t* p) { return _wcsicmp(p, face.c_str()) == 0; });
    return static_cast<size_t>(found - std::begin(kPreferredFaces));
}

} // namespace

bool CFontFallback::HasGlyphs(HFONT font, std::wstring_view text) {
    // Characters below a space, such as the line breaks joining Texts(), are dropped; a text of
    // nothing else counts as shown.
    std::wstring shown;
    std::copy_if(text.begin(), text.end(), std::back_inserter(shown),
                 [](wchar_t c) { return c >= L' '; });
    if (shown.empty())
        return true;
    const CFontDC screen(nullptr, font);
    std::vector<WORD> glyphs(shown.size());
    // Missing glyphs come back as 0xFFFF; a GDI failure counts as not having the text.
    if (::GetGlyphIndicesW(screen, shown.c_str(), static_cast<int>(shown.size()),
                           glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    return std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
}

bool CFontFallback::HasGlyphs(const LOGFONTW& font, std::wstring_view text) {
    OwnedFont created(font);
    return created.Get() && HasGlyphs(created.Get(), text);
}

LOGFONTW CFontFallback::DialogFont(const CDialogTemplate::Font& font) {
    LOGFONTW result = {};
    // A point size of 0x7FFF asks for the message font itself.
    if (font.pointSize == kMessageFontPointSize) {
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof metrics;
        // When the metrics cannot be read, the stock system font's description is returned
        // instead.
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return metrics.lfMessageFont;
        ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof result, &result);
        return result;
    }
    // As the dialog manager makes it: the points at the screen's DPI, the weight and slant
    // of the header, any character set (the header's is not used), proof quality. The
    // font mapper then substitutes the face for the dialog and for us alike.
    result.lfHeight = -::MulDiv(font.pointSize, static_cast<int>(CDpi::OfScreen()), 72);
    result.lfWeight = font.weight;
    result.lfItalic = font.italic;
    result.lfCharSet = DEFAULT_CHARSET;
    result.lfQuality = PROOF_QUALITY;
    // At most 31 characters are copied; the zeroed struct keeps the name terminated.
    font.face.copy(result.lfFaceName, LF_FACESIZE - 1);
    return result;
}

std::optional<std::wstring> CFontFallback::FaceFor(const CDialogTemplate& dialog) {
    if (!dialog.IsValid() || !dialog.HasFont())
        return std::nullopt;
    // The template's own font is judged first, so a system where it has the texts never enumerates
    // faces.
    if (HasGlyphs(DialogFont(dialog.GetFont()), dialog.Texts()))
        return std::nullopt;
    return JapaneseFaceFor(dialog.GetFont(), dialog.Texts());
}

std::optional<std::wstring> CFontFallback::JapaneseFaceFor(const CDialogTemplate::Font& font,
                                                           std::wstring_view text) {
    for (const std::wstring& face : JapaneseFaces()) {
        // Each candidate keeps the header's size, weight and slant; only the face changes.
        if (_wcsicmp(face.c_str(), font.face.c_str()) == 0)
            continue;
        CDialogTemplate::Font candidate = font;
        candidate.face = face;
        if (HasGlyphs(DialogFont(candidate), text))
            return face;
    }
    return std::nullopt;
}

const std::vector<std::wstring>& CFontFallback::JapaneseFaces() {
    // Built on first use from the faces that declare SHIFTJIS_CHARSET on the screen DC.
    static const std::vector<std::wstring> faces = [] {
        std::vector<InstalledFace> installed;
        LOGFONTW wanted = {};
        wanted.lfCharSet = SHIFTJIS_CHARSET;
        HDC dc = ::GetDC(nullptr);
        ::EnumFontFamiliesExW(dc, &wanted, &CollectFace, reinterpret_cast<LPARAM>(&installed), 0);
        ::ReleaseDC(nullptr, dc);
        // Proportional before monospaced, then by PreferredRank, then by name: an unlisted
        // proportional face sorts after MS PGothic but before IPAGothic.
        std::stable_sort(installed.begin(), installed.end(),
                         [](const InstalledFace& a, const InstalledFace& b) {
                             if (a.monospaced != b.monospaced)
                                 return !a.monospaced;
                             const size_t rankA = PreferredRank(a.name);
                             const size_t rankB = PreferredRank(b.name);
                             if (rankA != rankB)
                                 return rankA < rankB;
                             return a.name < b.name;
                         });
        std::vector<std::wstring> names;
        for (const InstalledFace& face : installed)
            names.push_back(face.name);
        return names;
    }();
    return faces;
}
