#pragma once
// CString: a Shift-JIS byte string with the few operations the dialogs use. It never
// converts: bytes in, bytes out. Conversion to UTF-16 happens only in ui/TextCodec, which
// FromResource uses to bring a string resource (UTF-16) in.

#include <string>

#if defined(__MINGW32__)
#define QV_PRINTF_FORMAT(fmt, first) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, first)))
#else
#define QV_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

class CString {
  public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {} // NOLINT: implicit like MFC's
    CString(const char* text, int length) : m_text(text, static_cast<size_t>(length)) {}

    // String resource `id` of the executable in the resource language in use
    // (CResourceLanguage), as Shift-JIS; empty when there is none.
    static CString FromResource(unsigned int id);

    CString& operator=(const char* text);
    CString& operator+=(const char* text);

    // printf-style formatting on bytes: "%s" copies Shift-JIS bytes unchanged.
    // Pass a CString argument as (const char*)s, never the object itself.
    void Format(const char* format, ...) QV_PRINTF_FORMAT(2, 3);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }

  private:
    std::string m_text;
};
