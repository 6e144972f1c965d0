#include "ui/ResourceLanguage.h"

namespace {

LANGID g_language = CResourceLanguage::kJapanese;

// A string table block holds 16 strings, each a length word and that many UTF-16 units.
std::wstring StringInBlock(HMODULE module, HRSRC block, UINT id) {
    HGLOBAL loaded = block ? ::LoadResource(module, block) : nullptr;
    const auto* data = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    if (data == nullptr)
        return {};
    const WORD* end = data + ::SizeofResource(module, block) / sizeof(WORD);
    for (UINT i = 0; i < id % 16 && data < end; ++i)
        data += 1 + *data;
    if (data >= end || data + 1 + *data > end)
        return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(data + 1), *data);
}

LPCWSTR BlockOf(UINT id) {
    return MAKEINTRESOURCEW(id / 16 + 1);
}

} // namespace

void CResourceLanguage::Use(LANGID language) {
    g_language = language;
}

LANGID CResourceLanguage::Current() {
    return g_language;
}

HRSRC CResourceLanguage::Find(HMODULE module, LPCWSTR type, LPCWSTR name) {
    // FindResourceExW may itself fall back to another language; only an exact match of
    // the language in use counts as its version.
    for (LANGID language : {g_language, kJapanese}) {
        HRSRC found = ::FindResourceExW(module, type, name, language);
        if (found != nullptr)
            return found;
    }
    return ::FindResourceW(module, name, type);
}

std::wstring CResourceLanguage::String(HMODULE module, UINT id) {
    std::wstring text = StringIn(module, id, g_language);
    return text.empty() && g_language != kJapanese ? StringIn(module, id, kJapanese) : text;
}

std::wstring CResourceLanguage::StringIn(HMODULE module, UINT id, LANGID language) {
    return StringInBlock(module, ::FindResourceExW(module, RT_STRING, BlockOf(id), language), id);
}
