/*
 * Converts paths between the Unix view and the Wine view. An absolute Unix path gets drive Z: and
 * backslashes; on Windows a path is mapped back through a function exported by Wine, giving an
 * empty result when Wine is absent.
 */
#include "tests/support/WinePath.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::wstring WineVisiblePath(const std::string& unixPath) {
    std::string windows = unixPath;
    // Only absolute paths get the drive: "/tmp/a" becomes "Z:\tmp\a", while "a/b" becomes "a\b".
    if (!windows.empty() && windows[0] == '/')
        windows = "Z:" + windows;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    // The build's paths are ASCII.
    return std::wstring(windows.begin(), windows.end());
}

std::string UnixPathOf(const std::wstring& path) {
#ifdef _WIN32
    // Wine's own export; Windows has no such thing.
    using Converter = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Converter>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return "";
    // The returned buffer comes from the process heap and is freed there once it has been copied.
    char* unix = convert(path.c_str());
    if (!unix)
        return "";
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
#else
    // Narrows each wide character to a char.
    return std::string(path.begin(), path.end());
#endif
}
