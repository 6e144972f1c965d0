// Keeps the Wine desktop of the test prefix in place while the Windows tests run.
//
// Wine's desktop process (explorer.exe /desktop) quits about a second after the last
// program on the desktop ends, and the next program starts a new one: between two test
// programs a second apart, which a loaded run has now and then, the next one starts
// while the desktop is going or coming back, and its first window depends on how that
// race goes. This program stays on the desktop, with no window, until READY_FILE is
// removed, so the desktop process stays for the whole run.
//   qv_desktop_holder READY_FILE   (a Windows path; created once the desktop is held)
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_desktop_holder READY_FILE\n");
        return 2;
    }
    if (::GetDesktopWindow() == nullptr) {
        std::fprintf(stderr, "qv_desktop_holder: no desktop window (error %lu)\n",
                     ::GetLastError());
        return 1;
    }
    HANDLE ready = ::CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "qv_desktop_holder: cannot create %s (error %lu)\n", argv[1],
                     ::GetLastError());
        return 1;
    }
    ::CloseHandle(ready);
    // A run that never removes the file (ctest ended by force) still ends in time.
    for (int second = 0; second < 4 * 3600; ++second) {
        if (::GetFileAttributesA(argv[1]) == INVALID_FILE_ATTRIBUTES)
            return 0;
        ::Sleep(1000);
    }
    return 0;
}
