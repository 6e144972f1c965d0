#include "tests/support/WinePath.h"

std::wstring WineVisiblePath(const std::string& unixPath) {
    std::string windows = unixPath;
    if (!windows.empty() && windows[0] == '/')
        windows = "Z:" + windows;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    // The build's paths are ASCII.
    return std::wstring(windows.begin(), windows.end());
}
