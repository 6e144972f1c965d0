/*
 * Turns a Windows error code into English words for one-line messages. Codes in the table get the
 * POSIX build's wording. Any other code gets the system's own US English message, trimmed, with
 * the code appended.
 */
#include "config/Win32Error.h"

#include <windows.h>

namespace {

struct KnownError {
    DWORD code;
    const char* words;
};

// The errors a settings file or the lock file meet, in the words the POSIX build
// prints for the same case, so both builds read alike.
constexpr KnownError kKnown[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_SHARING_VIOLATION, "held open by another program"},
    {ERROR_LOCK_VIOLATION, "locked by another program"},
    {ERROR_INVALID_FUNCTION, "not a regular file"},
    {ERROR_WRITE_PROTECT, "Read-only file system"},
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_BUFFER_OVERFLOW, "File name too long"},
    {ERROR_INVALID_NAME, "Invalid file name"},
    {ERROR_NOT_READY, "Device not ready"},
    {ERROR_CRC, "Input/output error"},
    {ERROR_READ_FAULT, "Input/output error"},
    {ERROR_WRITE_FAULT, "Input/output error"},
    {ERROR_GEN_FAILURE, "Input/output error"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
};

} // namespace

std::string Win32ErrorInWords(unsigned long error) {
    // A linear scan where the first match wins, so several codes can share one wording.
    for (const KnownError& known : kKnown) {
        if (known.code == error)
            return known.words;
    }
    // FormatMessageA writes at most these 256 bytes. It returns length 0 when the system has no
    // text, which leaves `words` empty.
    char text[256] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    std::string words(text, length);
    // Trailing line breaks, spaces and a final period are cut so the words fit inside a one-line
    // message.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' ||
                              words.back() == ' '))
        words.pop_back();
    const std::string code = "Windows error " + std::to_string(error);
    // For code N, "Text.\r\n" becomes "Text (Windows error N)"; no text at all gives just "Windows
    // error N".
    return words.empty() ? code : words + " (" + code + ")";
}
