#pragma once
// quorvel-cfg: the settings of a game folder from a terminal, through the same
// store as the settings window. The whole program short of main(), so tests run
// it in-process.

#include <iosfwd>

namespace qvcli {

enum ExitStatus {
    kExitOk = 0,
    kExitWriteFailed = 1,  // a settings file could not be written
    kExitBadInput = 2,     // bad command line, name, value, JSON or folder: nothing written
};

// `argv` holds UTF-8 strings (main converts them on Windows). Output is UTF-8;
// `in` is read by "import -".
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in);

}  // namespace qvcli
