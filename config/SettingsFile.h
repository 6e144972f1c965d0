#pragma once
// The settings files' tiny I/O layer: open one file of the game's system folder,
// move exactly the bytes asked for from the current position, close on every path.
// One side for Win32 (CreateFileA), one for POSIX (open); the store sees only this.

#include <cstddef>

class SettingsFile {
  public:
    enum class Mode {
        Read,   // the file must exist
        Write,  // created when missing, never truncated, written from offset 0
    };

    // `name` is the bare file name ("config.dat"); the folder is the current
    // directory's `system`, which is never created.
    SettingsFile(const char* name, Mode mode);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool IsOpen() const;
    // True only when all `size` bytes moved.
    bool ReadExactly(void* buffer, std::size_t size);
    bool WriteExactly(const void* buffer, std::size_t size);

  private:
#ifdef _WIN32
    void* m_handle;
#else
    int m_fd;
#endif
};
