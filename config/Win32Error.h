#pragma once
// Windows error codes in words for the one-line messages of the store and the command
// line: a player reads "Permission denied", not "Windows error 5". Win32 side only.

#include <string>

// Words for `error` (a GetLastError() code), in English whatever the system's
// language, ending with the code itself where the words are the system's own.
std::string Win32ErrorInWords(unsigned long error);
