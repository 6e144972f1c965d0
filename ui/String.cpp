/*
 * Implements the CString members that need more than one line: reading a string resource as
 * Shift-JIS, assignment and append that treat null as empty, and printf-style formatting into the
 * byte buffer.
 */
#include "ui/String.h"

#include <cstdarg>
#include <cstdio>

#include "ui/ResourceLanguage.h"
#include "ui/TextCodec.h"

CString CString::FromResource(unsigned int id) {
    return CString(Utf16ToSjis(CResourceLanguage::String(::GetModuleHandleW(nullptr), id)).c_str());
}

CString& CString::operator=(const char* text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text)
        m_text += text;
    return *this;
}

void CString::Format(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // vsnprintf uses up the va_list it is given, so the measuring pass gets its own copy and args
    // stays usable for the real write.
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();
    } else {
        // One extra byte holds the terminator that vsnprintf writes. For example, "%d" with 42
        // measures 2 and writes "42\0" into 3 bytes, then resize drops the final 0.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
        m_text = std::move(text);
    }
    va_end(args);
}
