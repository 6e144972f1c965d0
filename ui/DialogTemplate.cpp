/*
 * Parses a dialog template, plain DLGTEMPLATE or extended DLGTEMPLATEEX, out of a private
 * DWORD-aligned copy of its bytes, and builds new templates byte by byte. Every constructor path
 * ends in Parse, which records the caption, the font header, where the face name and the first
 * control start, and each control's id and origin; WithFace and ControlOrigin rely on those. Empty
 * and WithFace write bytes with the Append helpers and go back through the constructor, so their
 * results are parsed like a loaded template.
 */
#include "ui/DialogTemplate.h"

#include "ui/ResourceLanguage.h"

#include <algorithm>
#include <cstring>

namespace {

// The second WORD of a DLGTEMPLATEEX; together with a first WORD of 1 it tells the extended layout
// from the plain one, whose first DWORD is the style.
constexpr WORD kExSignature = 0xFFFF;

// Reads a template front to back; any read past the end makes it fail for good.
class Reader {
  public:
    Reader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }
    size_t Offset() const { return m_offset; }

    // Each read goes through Copy, so after a failure it returns 0 and leaves the offset where it
    // was.
    WORD Word() {
        WORD value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    DWORD Dword() {
        DWORD value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    BYTE Byte() {
        BYTE value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    void Skip(size_t bytes) {
        if (bytes > m_size - m_offset)
            m_ok = false;
        else
            m_offset += bytes;
    }
    // The padding after the last control may lie past the end of the resource.
    void AlignToDword() { m_offset = std::min(m_size, m_offset + (4 - m_offset % 4) % 4); }

    // A zero-terminated UTF-16 string.
    std::wstring String() {
        std::wstring text;
        // Stops at the terminating zero, which is consumed, or at the first failed read.
        for (WORD c = Word(); m_ok && c != 0; c = Word())
            text.push_back(static_cast<wchar_t>(c));
        return text;
    }
    // A string, an ordinal (0xFFFF, number: no text) or nothing (0).
    std::wstring StringOrOrdinal() {
        // Peeks at the first WORD and rewinds unless it is 0xFFFF, so String reads it again; a
        // leading 0 gives an empty string after two bytes, an ordinal takes four bytes.
        const size_t start = m_offset;
        const WORD first = Word();
        if (first == 0xFFFF) {
            Word();
            return {};
        }
        m_offset = start;
        return String();
    }

  private:
    // Comparing with the bytes left rather than adding to the offset cannot wrap, since every path
    // keeps m_offset within m_size.
    void Copy(void* out, size_t bytes) {
        if (!m_ok || bytes > m_size - m_offset) {
            m_ok = false;
            return;
        }
        std::memcpy(out, m_data + m_offset, bytes);
        m_offset += bytes;
    }

    const unsigned char* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_ok = true;
};

void AppendWords(std::vector<unsigned char>& out, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + bytes);
}

void AppendString(std::vector<unsigned char>& out, const std::wstring& text) {
    for (wchar_t c : text) {
        const WORD w = static_cast<WORD>(c);
        AppendWords(out, &w, sizeof w);
    }
    const WORD end = 0;
    AppendWords(out, &end, sizeof end);
}

void AlignToDword(std::vector<unsigned char>& out) {
    while (out.size() % 4 != 0)
        out.push_back(0);
}

} // namespace

// Rounds up to whole DWORDs: 10 bytes get 3 DWORDs, the last two bytes zeroed by the vector, while
// m_size keeps 10 for every later read and copy.
CDialogTemplate::CDialogTemplate(const void* data, size_t size)
    : m_words((size + 3) / 4), m_size(size) {
    if (data && size)
        std::memcpy(m_words.data(), data, size);
    m_valid = data && size && Parse();
}

// A missing resource or a failed load or lock gives a default, invalid template; otherwise the
// bytes are copied by the constructor.
CDialogTemplate CDialogTemplate::Load(HMODULE module, UINT id) {
    HRSRC found =
        CResourceLanguage::Find(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id)); // RT_DIALOG
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    return data ? CDialogTemplate(data, ::SizeofResource(module, found)) : CDialogTemplate();
}

// Writes the DLGTEMPLATEEX header in its field order: version, signature, help id, extended style,
// style, item count, rectangle, menu, class, caption, then the extended font header.
CDialogTemplate CDialogTemplate::Empty(DWORD style, const std::wstring& caption, const Font& font) {
    std::vector<unsigned char> bytes;
    const WORD version = 1;
    const DWORD helpId = 0;
    const DWORD exStyle = 0;
    // DS_SETFONT is forced so that Parse and the dialog manager read the font header written
    // below.
    const DWORD fullStyle = style | font.fontStyles | DS_SETFONT;
    const WORD items = 0;
    const short rect[4] = {0, 0, 0, 0};
    const WORD none = 0;
    AppendWords(bytes, &version, sizeof version);
    AppendWords(bytes, &kExSignature, sizeof kExSignature);
    AppendWords(bytes, &helpId, sizeof helpId);
    AppendWords(bytes, &exStyle, sizeof exStyle);
    AppendWords(bytes, &fullStyle, sizeof fullStyle);
    AppendWords(bytes, &items, sizeof items);
    AppendWords(bytes, rect, sizeof rect);
    AppendWords(bytes, &none, sizeof none); // menu
    AppendWords(bytes, &none, sizeof none); // class: the dialog class
    AppendString(bytes, caption);
    AppendWords(bytes, &font.pointSize, sizeof font.pointSize);
    AppendWords(bytes, &font.weight, sizeof font.weight);
    AppendWords(bytes, &font.italic, sizeof font.italic);
    AppendWords(bytes, &font.charset, sizeof font.charset);
    AppendString(bytes, font.face);
    AlignToDword(bytes);
    return CDialogTemplate(bytes.data(), bytes.size());
}

bool CDialogTemplate::Parse() {
    Reader in(reinterpret_cast<const unsigned char*>(m_words.data()), m_size);
    // && stops after the first WORD when it is not 1; a plain template is then reread from the
    // start, since its first DWORD is the style.
    const bool extended = in.Word() == 1 && in.Word() == kExSignature;
    DWORD style = 0;
    WORD items = 0;
    if (extended) {
        in.Dword(); // help id
        in.Dword(); // extended style
        style = in.Dword();
    } else {
        in = Reader(reinterpret_cast<const unsigned char*>(m_words.data()), m_size);
        style = in.Dword();
        in.Dword(); // extended style
    }
    items = in.Word();
    in.Skip(4 * sizeof(short)); // x, y, cx, cy
    in.StringOrOrdinal();       // menu
    in.StringOrOrdinal();       // window class
    m_caption = in.String();

    m_hasFont = (style & DS_SETFONT) != 0;
    if (m_hasFont) {
        // Only these two bits are kept, so Empty can put them back into a new style.
        m_font.fontStyles = style & (DS_SETFONT | DS_FIXEDSYS);
        m_font.pointSize = in.Word();
        // A plain header holds only the point size and face; weight, italic and charset stay 0.
        if (extended) {
            m_font.weight = in.Word();
            m_font.italic = in.Byte();
            m_font.charset = in.Byte();
        }
        // Recorded before the face is read: WithFace copies everything up to here and writes its
        // own face in place.
        m_faceOffset = in.Offset();
        m_font.face = in.String();
    }
    // A header ending at offset 46 puts the first control at 48.
    in.AlignToDword();
    m_itemsOffset = in.Offset();

    // The loop also stops at the first failed read, so m_places can hold some controls of a
    // template that turns out invalid.
    for (WORD i = 0; i < items && in.Ok(); ++i) {
        in.Skip((extended ? 3 : 2) * sizeof(DWORD)); // help id, styles
        const auto x = static_cast<short>(in.Word());
        const auto y = static_cast<short>(in.Word());
        in.Skip(2 * sizeof(short)); // cx, cy
        // A plain WORD id is read as signed, so 0xFFFF becomes -1, as an extended 0xFFFFFFFF does.
        const int id = extended ? static_cast<int>(in.Dword()) : static_cast<short>(in.Word());
        m_places.push_back({id, {x, y}});
        in.StringOrOrdinal(); // window class
        // Ordinal titles come back empty and, like empty strings, add nothing to m_texts.
        const std::wstring title = in.StringOrOrdinal();
        if (!title.empty())
            m_texts += (m_texts.empty() ? L"" : L"\n") + title;
        // Creation data: a byte count, which in a DLGTEMPLATE includes itself.
        const WORD extra = in.Word();
        // A plain count of 6 skips 4 data bytes and a count of 0 or 2 skips none; an extended
        // count is the data alone and is skipped whole.
        in.Skip(extended ? extra : (extra > sizeof(WORD) ? extra - sizeof(WORD) : 0));
        in.AlignToDword();
    }
    return in.Ok();
}

CDialogTemplate CDialogTemplate::WithFace(const std::wstring& face) const {
    if (!m_valid || !m_hasFont)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_words.data());
    // Between the old face and the first control there is only padding, so a longer or shorter
    // face just needs new padding.
    std::vector<unsigned char> copy(bytes, bytes + m_faceOffset);
    AppendString(copy, face);
    AlignToDword(copy);
    // The controls keep their alignment: they move from one DWORD boundary to another.
    copy.insert(copy.end(), bytes + m_itemsOffset, bytes + m_size);
    // Parsed anew, so offsets, font and places describe the new bytes; the header's item count
    // still holds because every control is copied.
    return CDialogTemplate(copy.data(), copy.size());
}

const DLGTEMPLATE* CDialogTemplate::Get() const {
    return m_valid ? reinterpret_cast<const DLGTEMPLATE*>(m_words.data()) : nullptr;
}

// With duplicate ids the first in template order wins; m_valid is checked because a failed parse
// can leave controls in m_places.
bool CDialogTemplate::ControlOrigin(int id, POINT& origin) const {
    const auto found = std::find_if(m_places.begin(), m_places.end(),
                                    [id](const ControlPlace& p) { return p.id == id; });
    if (!m_valid || found == m_places.end())
        return false;
    origin = found->origin;
    return true;
}
