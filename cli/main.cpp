// quorvel-cfg's entry: hands the command line to RunCli as UTF-8. On Windows the
// arguments come from the UTF-16 command line and the output goes to a console as
// UTF-16 (WriteConsoleW), so Japanese reads right whatever the console's code
// page; redirected output stays UTF-8 bytes. Either way a failed write of the
// output reaches RunCli as a failed stream, which makes the run fail.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/Cli.h"

#ifdef _WIN32

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <streambuf>
#include <string>
#include <vector>

#include "config/SignalHold.h"
#include "text/Utf16.h"

namespace {

// Collects UTF-8 and writes it out whole on flush, so no character is split
// between two console writes.
class CConsoleBuf : public std::streambuf {
  public:
    explicit CConsoleBuf(DWORD which) : m_handle(GetStdHandle(which)) {
        DWORD mode = 0;
        m_console = m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr &&
                    GetConsoleMode(m_handle, &mode) != 0;
    }
    ~CConsoleBuf() override { sync(); }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_pending += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        m_pending.append(s, static_cast<std::size_t>(n));
        return n;
    }
    // Short writes count as failures, and the reason goes to errno for the
    // message RunCli prints.
    int sync() override {
        if (m_pending.empty())
            return 0;
        bool ok;
        DWORD written = 0;
        if (m_console) {
            const std::wstring wide = Utf8ToUtf16(m_pending);
            ok = WriteConsoleW(m_handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                               nullptr) != 0 &&
                 written == wide.size();
        } else {
            ok = WriteFile(m_handle, m_pending.data(), static_cast<DWORD>(m_pending.size()),
                           &written, nullptr) != 0 &&
                 written == m_pending.size();
        }
        if (!ok)
            errno = ErrnoOf(written == 0 ? GetLastError() : ERROR_DISK_FULL);
        m_pending.clear();
        return ok ? 0 : -1;
    }

  private:
    static int ErrnoOf(DWORD error) {
        switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return EPIPE;
        default:
            return EIO;
        }
    }

    HANDLE m_handle;
    bool m_console = false;
    std::string m_pending;
};

} // namespace

int main() {
    // An interrupted run must never end with exit status 0, also while it waits for
    // its turn; a save in progress finishes first (SignalHold).
    SignalHold::AnswerConsoleEvents();
    int argc = 0;
    LPWSTR* wideArgv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(Utf16ToUtf8(wideArgv[i]));
    LocalFree(wideArgv);
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);

    CConsoleBuf outBuf(STD_OUTPUT_HANDLE);
    CConsoleBuf errBuf(STD_ERROR_HANDLE);
    std::ostream out(&outBuf);
    std::ostream err(&errBuf);
    std::cin.tie(nullptr);
    // In text mode the C library ends the input at a Ctrl-Z and drops carriage
    // returns: "import -" would take an export followed by junk as the export.
    _setmode(_fileno(stdin), _O_BINARY);
    const int status = qvcli::RunCli(argc, argv.data(), out, err, std::cin);
    out.flush();
    err.flush();
    return status;
}

#else

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // Output into a pipe nobody reads is an output failure like any other: one
    // line and exit status 1, not a silent death by signal.
    signal(SIGPIPE, SIG_IGN);
    // The same for a file-size limit (ulimit -f): 'export > file' past it fails
    // with EFBIG and one line, instead of a death by SIGXFSZ with nothing said.
    signal(SIGXFSZ, SIG_IGN);
    // Started with a standard stream closed (`>&-`), the next file opened would
    // get its number, and the output would go into a settings file. Each closed
    // one is taken by /dev/null opened read-only, so writes to it still fail.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int null = open("/dev/null", O_RDONLY);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
    }
    int status = qvcli::RunCli(argc, argv, std::cout, std::cerr, std::cin);
    // Some file systems report a lost write only when the file is closed. Only
    // the descriptor goes: the C library's stdout stays valid for what runs at
    // exit, with nothing left in it to write.
    if ((std::fflush(stdout) != 0 || close(STDOUT_FILENO) != 0) && status == qvcli::kExitOk) {
        std::fprintf(stderr, "quorvel-cfg: cannot write to standard output: %s\n",
                     std::strerror(errno));
        status = qvcli::kExitFailed;
    }
    return status;
}

#endif
