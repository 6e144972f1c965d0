#pragma once
// A path of the Linux build as Wine's programs see it: the root is drive Z:, and the
// separators are backslashes. Tests that start a built program under Wine need it.

#include <string>

std::wstring WineVisiblePath(const std::string& unixPath);
