/*
 * Gathers a language request from three places: a "/lang" or "-lang" command-line argument, the
 * QUORVEL_CONFIG_LANG environment variable and a per-user registry value. ReadSources passes all
 * three together to CLanguageChoice for the decision. Each value is converted by Utf16ToSjis.
 * Apply puts a language into force for both the resources and the key names. Current reads it back
 * from the resource language, and Remember stores a language's code in the registry value.
 */
#include "app/LanguageSetting.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "keys/KeyCode2Str.h"
#include "ui/LateFunction.h"
#include "ui/ResourceLanguage.h"
#include "ui/TextCodec.h"

namespace {

const wchar_t kKey[] = L"Software\\quorvel_config";
const wchar_t kValue[] = L"Language";
const wchar_t kVariable[] = L"QUORVEL_CONFIG_LANG";

std::optional<std::string> CommandLineValue() {
    // A "/lang" argument has "lang" in the command line. Without it shell32, which
    // splits the command line as every program does and brings a lot along, stays unloaded.
    std::wstring line = ::GetCommandLineW();
    ::CharLowerBuffW(line.data(), static_cast<DWORD>(line.size()));
    // The line is lowered first, so the match ignores case. It also matches "lang" anywhere, even
    // inside a path, so only the split below decides.
    if (line.find(L"lang") == std::wstring::npos)
        return std::nullopt;
    static CLateFunction<decltype(::CommandLineToArgvW)> commandLineToArgv(L"shell32.dll",
                                                                           "CommandLineToArgvW");
    auto* split = commandLineToArgv.Get();
    int count = 0;
    LPWSTR* args = split != nullptr ? split(::GetCommandLineW(), &count) : nullptr;
    if (args == nullptr)
        return std::nullopt;
    std::optional<std::string> value;
    // Argument 0 is the program. The last "/lang" wins, as with most Windows programs.
    for (int i = 1; i < count; ++i) {
        if (::lstrcmpiW(args[i], L"/lang") != 0 && ::lstrcmpiW(args[i], L"-lang") != 0)
            continue;
        // A trailing "/lang" with nothing after it gives an empty string rather than no value. ++i
        // skips the value so it is never read as a switch.
        value = i + 1 < count ? Utf16ToSjis(args[i + 1]) : std::string();
        ++i;
    }
    ::LocalFree(args);
    return value;
}

std::optional<std::string> EnvironmentValue() {
    const DWORD size = ::GetEnvironmentVariableW(kVariable, nullptr, 0);
    // The size counts the terminating null, so an unset variable (0) and an empty one (1) both
    // count as absent.
    if (size <= 1)
        return std::nullopt;
    std::wstring text(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(kVariable, text.data(), size);
    // If the variable grew between the two calls, length reaches size and the text is dropped.
    text.resize(length < size ? length : 0);
    if (text.empty())
        return std::nullopt;
    return Utf16ToSjis(text);
}

std::optional<std::string> RememberedValue() {
    DWORD bytes = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, text.data(),
                       &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    text.resize(::lstrlenW(text.c_str()));
    return Utf16ToSjis(text);
}

} // namespace

CLanguageChoice::Sources CLanguageSetting::ReadSources() {
    return {CommandLineValue(), EnvironmentValue(), RememberedValue()};
}

void CLanguageSetting::Apply(Language language) {
    CResourceLanguage::Use(language == Language::English ? CResourceLanguage::kEnglish
                                                         : CResourceLanguage::kJapanese);
    g_keyNames.UseLanguage(language);
}

Language CLanguageSetting::Current() {
    return CResourceLanguage::Current() == CResourceLanguage::kEnglish ? Language::English
                                                                       : Language::Japanese;
}

bool CLanguageSetting::Remember(Language language) {
    const std::wstring code = SjisToUtf16(CodeOf(language));
    // The byte count includes the terminating null, which REG_SZ expects.
    const DWORD bytes = static_cast<DWORD>((code.size() + 1) * sizeof(wchar_t));
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_SZ, code.c_str(), bytes) ==
           ERROR_SUCCESS;
}
