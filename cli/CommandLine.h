#pragma once
// quorvel-cfg's command line read into one command, with everything it brings
// checked (setting names, values, the document to import) before the game folder
// is touched.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/Settings.h"
#include "config/ConfigData.h"
#include "language/Language.h"

namespace qvcli {

struct Command {
    enum class Verb { Show, Get, Set, Reset, Export, Import };

    Verb verb = Verb::Show;
    std::string folder = ".";
    Language language = Language::Japanese;
    bool json = false;                     // show --json
    const Setting* setting = nullptr;      // get
    std::vector<Assignment> changes;       // set
    std::vector<std::string> parts;        // reset: all, keys, pads, players, flags
    std::unique_ptr<CConfigData> imported; // import: the record to write

    bool Writes() const { return verb == Verb::Set || verb == Verb::Reset || verb == Verb::Import; }
};

// Reads `argv` (UTF-8) into `command`. True when there is a command to carry out;
// false when the run is over, with its exit status in `status`: --help and
// --version printed to `out`, or a bad command line named on `err`. "import -"
// reads `in` here.
bool ReadCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     std::istream& in, Command& command, int& status);

} // namespace qvcli
