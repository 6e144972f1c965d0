#pragma once
// How quorvel-cfg tells of a failure: one line on standard error, prefixed with
// the program's name, whatever the message holds.

#include <iosfwd>
#include <string>

#include "cli/Cli.h"

namespace qvcli {

extern const char kProgram[];

// The message with line breaks and other control characters shown escaped: a
// file name or a JSON key may carry them.
std::string OneLine(const std::string& message);

// Prints the one line and returns `status`.
int Fail(std::ostream& err, const std::string& message, int status = kExitBadInput);

} // namespace qvcli
