/*
 * OneLine keeps a message on one line by escaping control bytes: newline becomes \n and 0x1B
 * becomes \x1B. Bytes from 0x80 up pass unchanged, so UTF-8 text survives. Fail prefixes the
 * program name, flushes and returns the status for its caller.
 */
#include "cli/Report.h"

#include <cstdio>
#include <ostream>

namespace qvcli {

const char kProgram[] = "quorvel-cfg";

std::string OneLine(const std::string& message) {
    std::string line;
    for (unsigned char c : message) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

int Fail(std::ostream& err, const std::string& message, int status) {
    err << kProgram << ": " << OneLine(message) << "\n";
    err.flush();
    return status;
}

} // namespace qvcli
