#pragma once
// What `set` reads: NAME=VALUE, a name from the table of settings and a value as the
// setting's group writes it (a key name or code, a pad button, a player, a flag value),
// whole numbers in decimal or 0x hexadecimal.

#include <string>

#include "cli/SettingTable.h"

namespace qvcli {

// "NAME=VALUE" to an assignment; on failure false and a one-line reason that
// names the culprit.
bool ParseAssignment(const std::string& argument, Assignment& assignment, std::string& error);

// The values set accepts, for --help.
std::string ValueSyntaxHelp();

} // namespace qvcli
