#pragma once
// The settings files' tiny I/O layer: open one file of the game's system folder,
// move exactly the bytes asked for from the current position, close on every path.
// One side for Win32 (CreateFileA), one for POSIX (open); the store sees only this.

#include <cstddef>
#include <string>

class SettingsFile {
  public:
    enum class Mode {
        Read,  // the file must exist
        Write, // created when missing, never truncated, written from offset 0
    };

    // `name` is the bare file name ("config.dat"); the folder is the current
    // directory's `system`, which is never created.
    SettingsFile(const char* name, Mode mode);
    // Closes the file. A written file that this open created and that was not
    // finished cleanly is removed again: a failed first save leaves no empty or
    // half file behind for the game to trip over. A file that was there before
    // keeps whatever the writes put into it.
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool IsOpen() const;
    // True only when all `size` bytes moved.
    bool ReadExactly(void* buffer, std::size_t size);
    bool WriteExactly(const void* buffer, std::size_t size);
    // Ends a save after its last write: closes the file and says whether the
    // system took it. Network and FUSE file systems report lost writes only when
    // the file is closed, so a failed close is a failed save.
    bool Finish();

    // How many opens so far were refused only because another program held the
    // file (Windows opens it unshared, as the game does). Such a failure says
    // nothing about the file's contents: a caller that would otherwise fall back
    // to defaults can wait and try again instead. Always 0 on POSIX, which has no
    // share modes.
    static unsigned BusyRefusals();

  private:
    // False when the file was not open or the system reported an error.
    bool Close();

    std::string m_path;
    bool m_created = false;  // this open made the file
    bool m_finished = false; // Finish() saw a clean close
#ifdef _WIN32
    void* m_handle;
#else
    int m_fd;
#endif
};
