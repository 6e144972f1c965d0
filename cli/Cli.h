#pragma once
// quorvel-cfg: the settings of a game folder from a terminal, through the same
// store as the settings window. The whole program short of main(), so tests run
// it in-process.

#include <iosfwd>

namespace qvcli {

enum ExitStatus {
    kExitOk = 0,
    kExitFailed =
        1, // a settings file or the output could not be written, or the folder stayed busy
    kExitBadInput = 2, // bad command line, name, value, JSON or folder: nothing written
};

// `argv` holds UTF-8 strings (main converts them on Windows). Output is UTF-8;
// `in` is read by "import -". Never throws: every failure ends in one line on
// `err` and a non-zero status, a failed write to `out` included.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::istream& in);

} // namespace qvcli
