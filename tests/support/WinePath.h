#pragma once
// A path of the Linux build as Wine's programs see it: the root is drive Z:, and the
// separators are backslashes. Tests that start a built program under Wine need it.

#include <string>

std::wstring WineVisiblePath(const std::string& unixPath);

// The other way: where a path of a Windows test program lies on the Unix side of
// Wine (the path itself in a native build); empty when Wine cannot tell.
std::string UnixPathOf(const std::wstring& path);
