#pragma once
// quorvel-cfg's commands carried out on the game folder, through the store's session:
// the folder's lock, the load, both files written or neither.

#include <iosfwd>

#include "cli/CommandLine.h"

namespace qvcli {

// The exit status; `saved` tells whether both settings files were written.
int CarryOut(const Command& command, std::ostream& out, std::ostream& err, bool& saved);

} // namespace qvcli
