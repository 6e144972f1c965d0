#pragma once
// CResourceLanguage: the language whose templates and strings the program loads. The
// executable holds every dialog and string twice, Japanese and English; which one a
// window shows is chosen here once at start-up (and again when the user switches), not by
// the system's locale or UI language, so the choice holds on every Windows and in every
// Wine prefix alike. Japanese until told otherwise.
//
// A resource that has no version in the language in use is taken in Japanese, then in
// whatever language it has (the icon and the version exist once).

#include <windows.h>

#include <string>

class CResourceLanguage {
  public:
    static constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    static constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

    static void Use(LANGID language);
    static LANGID Current();

    // Resource `name` of `type` in `module`, in the language in use; null when absent.
    static HRSRC Find(HMODULE module, LPCWSTR type, LPCWSTR name);
    // String resource `id` of `module` in the language in use (UTF-16); empty when absent.
    static std::wstring String(HMODULE module, UINT id);
    // The same in a given language, without falling back to another.
    static std::wstring StringIn(HMODULE module, UINT id, LANGID language);
};
