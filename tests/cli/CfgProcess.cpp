/*
 * Runs the configuration tool as a child process for tests and collects its exit status and
 * output. Each run gets a numbered pair of scratch files: stderr always goes to one, and stdout
 * goes to the other, to a target whose writes fail, or to a pipe whose reading end is already
 * closed. Standard input comes from a given file, or from nothing or /dev/null. A held start keeps
 * the child from running its program until Release: on Windows it is created suspended, and on
 * POSIX it blocks reading a gate pipe. Wait calls Release first, then waits for the exit and reads
 * both files. The destructor waits for any run that has not been waited on.
 */
#include "tests/cli/CfgProcess.h"

#include <atomic>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>

#include "tests/support/WinePath.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The counter is atomic, so runs started from several threads of one test process still get
// distinct file names.
std::string NextName() {
    static std::atomic<unsigned> counter{0};
    return "qvcfg-run-" + std::to_string(counter++);
}

} // namespace

#ifdef _WIN32

namespace {

// Two passes: the first call only measures the converted length, the second fills a buffer of
// exactly that size. An empty argument converts to an empty string.
std::wstring Widen(const std::string& utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// The handle is marked inheritable so the child receives it, because CreateProcessW below passes
// TRUE for handle inheritance.
HANDLE Inheritable(const fs::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

CfgProcess::CfgProcess(const std::vector<std::string>& args, StdoutTo stdoutTo,
                       const fs::path& scratch, Start start, const fs::path& input) {
    const std::string name = NextName();
    m_out = scratch / (name + ".out");
    m_err = scratch / (name + ".err");
    // The program path and every argument are each wrapped in double quotes, so arguments
    // containing spaces reach the child as single arguments.
    std::wstring command = L"\"" + WineVisiblePath(QV_CFG_PATH) + L"\"";
    for (const std::string& arg : args)
        command += L" \"" + Widen(arg) + L"\"";

    HANDLE out = nullptr;
    if (stdoutTo == StdoutTo::Capture)
        out = Inheritable(m_out, GENERIC_WRITE, CREATE_ALWAYS);
    else if (stdoutTo == StdoutTo::Failing) {
        // OPEN_EXISTING below needs the file to be there, so a one-byte file is created first.
        std::ofstream(m_out).put(' ');
        out = Inheritable(m_out, GENERIC_READ, OPEN_EXISTING); // a write to it is refused
    } else if (stdoutTo == StdoutTo::Broken) {
        // The reading end is closed as soon as the pipe exists, so every write the child makes to
        // stdout finds no reader.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE reading = nullptr;
        if (CreatePipe(&reading, &out, &inherit, 0))
            CloseHandle(reading);
    }
    HANDLE err = Inheritable(m_err, GENERIC_WRITE, CREATE_ALWAYS);
    // With no input file, the child's standard input handle is null.
    HANDLE in = input.empty() ? nullptr : Inheritable(input, GENERIC_READ, OPEN_EXISTING);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    // With a held start the child is created suspended, and the thread handle is needed later to
    // resume it.
    m_started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                               start == Start::Held ? CREATE_SUSPENDED : 0, nullptr, nullptr,
                               &startup, &process) != FALSE;
    if (m_started) {
        m_process = process.hProcess;
        if (start == Start::Held)
            m_thread = process.hThread;
        else
            CloseHandle(process.hThread);
    }
    // The parent closes its own copies once the child has been created. For a broken pipe this
    // leaves the child holding the only writing end.
    if (out && out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE)
        CloseHandle(err);
    if (in && in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
}

// Waits for a child that was never waited on, so the child does not outlive the object.
CfgProcess::~CfgProcess() {
    if (m_started && !m_waited)
        Wait();
    if (m_process)
        CloseHandle(m_process);
}

// Resumes the suspended thread once; clearing the handle makes later calls do nothing.
void CfgProcess::Release() {
    if (m_thread) {
        ResumeThread(m_thread);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
}

// Release must come first: a held child never runs until released, so waiting on it without
// releasing would block forever. A second call skips the wait and reports -1, though it still
// rereads both files.
CliResult CfgProcess::Wait() {
    int status = -1;
    Release();
    if (m_started && !m_waited) {
        m_waited = true;
        WaitForSingleObject(m_process, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(m_process, &code))
            status = static_cast<int>(code);
    }
    return {status, ReadText(m_out), ReadText(m_err)};
}

#else

// Same contract as the Windows version, but a held start uses a gate pipe that the child reads
// from before running the program.
CfgProcess::CfgProcess(const std::vector<std::string>& args, StdoutTo stdoutTo,
                       const fs::path& scratch, Start start, const fs::path& input) {
    const std::string name = NextName();
    m_out = scratch / (name + ".out");
    m_err = scratch / (name + ".err");
    int gate[2] = {-1, -1};
    // The gate is close-on-exec, so a child that has started the tool does not keep either end. If
    // the pipe cannot be made, the constructor returns before forking.
    if (start == Start::Held && pipe2(gate, O_CLOEXEC) != 0)
        return;
    std::vector<const char*> argv{QV_CFG_PATH};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    // Opened before the fork: the child only moves descriptors and starts the program.
    int out = stdoutTo == StdoutTo::Capture
                  ? open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
              : stdoutTo == StdoutTo::Failing ? open("/dev/full", O_WRONLY)
                                              : -1;
    if (stdoutTo == StdoutTo::Broken) {
        int ends[2];
        if (pipe(ends) == 0) {
            close(ends[0]);
            out = ends[1];
        }
    }
    const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Without an input file, the child reads /dev/null and sees end of input at once.
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    m_pid = fork();
    if (m_pid == 0) {
        if (gate[0] >= 0) {
            char go;
            // The child drops its copy of the writing end, so its read ends either on the parent's
            // byte or on end of file. Reads interrupted by a signal are retried.
            close(gate[1]);
            while (read(gate[0], &go, 1) < 0 && errno == EINTR) {
            }
        }
        dup2(in, 0);
        if (out >= 0)
            dup2(out, 1);
        else
            close(1);
        dup2(err, 2);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        // If execv returns, the program could not be started; the child exits with 127 through
        // _exit, without running the parent's exit handlers.
        _exit(127);
    }
    // fork returns -1 on failure, which leaves the run marked as not started.
    m_started = m_pid > 0;
    m_gate = gate[1];
    // These descriptors belong to the child now; the parent keeps only the gate's writing end, for
    // Release.
    for (int fd : {out, err, in, gate[0]}) {
        if (fd >= 0)
            close(fd);
    }
}

CfgProcess::~CfgProcess() {
    if (m_started && !m_waited)
        Wait();
    // After Wait this does nothing; it only matters when the child was never started.
    Release();
}

void CfgProcess::Release() {
    // A byte, not only the close: children forked later hold copies of this end.
    if (m_gate >= 0) {
        // Writes interrupted by a signal are retried until the byte is sent.
        while (write(m_gate, "g", 1) < 0 && errno == EINTR) {
        }
        close(m_gate);
        m_gate = -1;
    }
}

CliResult CfgProcess::Wait() {
    int status = -1;
    Release();
    if (m_started && !m_waited) {
        m_waited = true;
        int raw = 0;
        while (waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) {
        }
        // Only a normal exit yields a status; a child killed by a signal reports -1.
        if (WIFEXITED(raw))
            status = WEXITSTATUS(raw);
    }
    return {status, ReadText(m_out), ReadText(m_err)};
}

#endif
