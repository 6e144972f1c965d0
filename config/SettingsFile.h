#pragma once
// The settings files' tiny I/O layer: open one file of the game's system folder,
// move exactly the bytes asked for from the current position, close on every path.
// One side for Win32 (CreateFileA), one for POSIX (open); the store sees only this.
//
// A settings file is a regular file or a link to one: a folder, FIFO or device is
// never opened for reading or writing (a FIFO would hang the open, a device would
// swallow the save). Natively, a name that is missing is looked for without regard
// to case, as Windows and Wine do: files copied from a Windows disc are often
// SYSTEM/CONFIG.DAT; of several such names the first in the folder's own order is
// taken, as Wine takes it. A write goes through a symbolic link, and creates the
// missing target of a dangling one, as a plain open would. The ending signals are
// held from a write-mode open until the file is closed (SignalHold).
//
// An open keeps what it learnt in the object itself, never in state shared by the
// process: the program's record is a static object that loads before main().

#include <cstddef>
#include <memory>
#include <string>

class SignalHold;

class SettingsFile {
  public:
    enum class Mode {
        Read,  // the file must exist
        Write, // created when missing, never truncated, written from offset 0 (and read)
    };

    // `name` is the bare file name ("config.dat"); the folder is the current
    // directory's `system` (see Folder), which is never created.
    SettingsFile(const char* name, Mode mode);
    // Closes the file. A written file that this open created and that was not
    // finished cleanly is removed again: a failed first save leaves no empty or
    // half file behind for the game to trip over. Only that very file goes: one that
    // another program put under the name meanwhile stays. A file that was there
    // before keeps whatever the writes put into it.
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool IsOpen() const;
    // The name this object opened, or tried to (the target a write made through a
    // dangling link).
    const std::string& Path() const { return m_path; }
    // True only when all `size` bytes moved.
    bool ReadExactly(void* buffer, std::size_t size);
    // The file's first bytes, up to `limit` (fewer where it is shorter), whatever the
    // position; the position is at the start again afterwards. A write-mode file is
    // opened to read too, so that a save can note what it writes over.
    bool ReadPrefix(std::string& bytes, std::size_t limit);
    bool WriteExactly(const void* buffer, std::size_t size);
    // Ends a save after its last write: flushes the file to the disk, closes it and
    // says whether the system took it. A save is reported only once it would survive
    // a power cut; network and FUSE file systems report lost writes only when the
    // file is closed, so a failed close is a failed save.
    bool Finish();
    // This write-mode open made the file: its name is new in the folder, which the
    // save flushes too.
    bool Created() const { return m_created; }

    // The open was refused only because another program held the file (Windows
    // opens it unshared, as the game does). Such a failure says nothing about the
    // file's contents: a caller that would otherwise fall back to defaults can wait
    // and try again instead. Never on POSIX, which has no share modes.
    bool WasBusy() const { return m_busy; }

    // Why this read-mode open, or a read, could not use a file that is there: no
    // permission, not a regular file, an I/O error. Empty when the file was
    // missing, short or read whole. A load falls back on defaults either way; that
    // is right for a missing or damaged file, but written back, those defaults
    // would replace saved settings that nobody could read.
    const std::string& WhyUnreadable() const { return m_whyUnreadable; }
    // The read-mode open failed for want of the system's own resources (file
    // descriptors, memory): nothing is known of the file, not even that it is damaged.
    bool LackedResources() const { return m_lacked; }
    // Why this write-mode open, a write or the closing Finish failed, in words
    // ("Too many open files", "No space left on device"); empty when none did or
    // the file was held by another program (WasBusy). A refusal says it.
    const std::string& WhyNotWritten() const { return m_whyNotWritten; }

    // The game folder's system folder as it is spelled on disk: "system", or
    // natively, when nothing has that exact name, the first folder in the game
    // folder's own order whose name differs only in case. Relative to the current
    // directory.
    static std::string Folder();
    // The path of `name` in that folder by the same rule, as the settings files
    // and the lock file are found.
    static std::string PathOf(const char* name);

    // The open file, for the checks a save makes before it writes (WriteRoom).
#ifdef _WIN32
    void* Handle() const {
        return m_handle;
    }
#else
    int Descriptor() const {
        return m_fd;
    }
#endif

  private:
    // False when the file was not open or the system reported an error.
    bool Close();

    std::unique_ptr<SignalHold> m_signals; // write mode: from the open until closed
    std::string m_path;
    std::string m_whyUnreadable;
    std::string m_whyNotWritten;
    bool m_busy = false;
    bool m_lacked = false;
    bool m_created = false;  // this open made the file
    bool m_finished = false; // Finish() saw a clean close
    // What this open made (m_created), so that only that file is ever removed: the
    // volume and file id on Windows, the device and inode on POSIX.
    unsigned long long m_madeOn = 0;
    unsigned long long m_madeId = 0;
#ifdef _WIN32
    void* m_handle;
#else
    int m_fd;
#endif
};
