#pragma once
// The real quorvel-cfg program as a separate process (natively, or the Windows
// program under Wine from a Windows test), for what only a real process shows:
// its standard output at a full device or closed, and many runs at once.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

enum class StdoutTo {
    Capture, // a file the result reads back
    Failing, // every write fails: /dev/full natively, a read-only handle on Windows
    Closed,  // no standard output at all
    Broken,  // a pipe whose reading end is closed: nobody will ever read it
};

enum class Start {
    Now,
    Held, // created, but waits for Release(): many runs then start their work together
};

class CfgProcess {
  public:
    // Starts the program with `args`; its captured streams go to files in `scratch`.
    // Standard input is `input` when given, else empty.
    CfgProcess(const std::vector<std::string>& args, StdoutTo stdoutTo,
               const std::filesystem::path& scratch, Start start = Start::Now,
               const std::filesystem::path& input = {});
    // Waits for a program the test did not wait for.
    ~CfgProcess();
    CfgProcess(const CfgProcess&) = delete;
    CfgProcess& operator=(const CfgProcess&) = delete;

    bool Started() const { return m_started; }
    // Lets a held program go on.
    void Release();
    // Waits for the end: exit status (-1 when it did not start or was killed),
    // standard output (when captured) and standard error.
    CliResult Wait();

  private:
    bool m_started = false;
    bool m_waited = false;
    std::filesystem::path m_out;
    std::filesystem::path m_err;
#ifdef _WIN32
    void* m_process = nullptr;
    void* m_thread = nullptr; // of a held program
#else
    int m_pid = -1;
    int m_gate = -1; // a held child reads this pipe's other end before it starts the program
#endif
};
