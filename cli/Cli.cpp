#include "cli/Cli.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <new>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Report.h"

namespace qvcli {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in) {
    int status = kExitOk;
    bool saved = false;
    try {
        Command command;
        if (ReadCommandLine(argc, argv, out, err, in, command, status))
            status = CarryOut(command, out, err, saved);
    } catch (const std::bad_alloc&) {
        status = Fail(err, "out of memory", kExitFailed);
    } catch (const std::exception& e) {
        status = Fail(err, std::string("stopped: ") + e.what(), kExitFailed);
    }
    // Whatever was printed must have arrived: a backup made with 'export > file'
    // on a full disk is no backup. A run that failed already said why.
    out.flush();
    if (!out && status == kExitOk) {
        const int cause = errno;
        return Fail(err,
                    std::string("cannot write to standard output") +
                        (cause ? std::string(": ") + std::strerror(cause) : "") +
                        (saved ? " (both settings files were written)" : ""),
                    kExitFailed);
    }
    return status;
}

} // namespace qvcli
