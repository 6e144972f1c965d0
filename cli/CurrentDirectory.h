#pragma once
// The store opens the settings files relative to the current directory, so a
// command makes the game folder the current directory for its run, and goes back
// afterwards when it can (the tests run many commands in one process). It never
// needs to know where it came from by name: the folder it was started in may be
// gone (deleted under a shell that still sits in it), and an absolute --dir works
// all the same.

#include <string>

namespace qvcli {

class CCurrentDirectory {
  public:
    CCurrentDirectory() = default;
    ~CCurrentDirectory();
    CCurrentDirectory(const CCurrentDirectory&) = delete;
    CCurrentDirectory& operator=(const CCurrentDirectory&) = delete;

    // `folder` is UTF-8. False with the reason in words ("no such folder", "not
    // a folder", "no permission", "the path is too long" ...) when it cannot be
    // entered.
    bool Enter(const std::string& folder, std::string& reason);

  private:
    bool m_moved = false;
#ifdef _WIN32
    std::wstring m_previous; // empty when it could not be read
#else
    int m_previous = -1; // a descriptor of the folder we came from: works even when it is deleted
#endif
};

} // namespace qvcli
