#pragma once
// quorvel-cfg run in-process on the current directory (a GameDir), with its output
// captured, and small readers for that output and for the settings files.

#include <map>
#include <string>
#include <vector>

#include "tests/support/GameDir.h"

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// `args` follow the program name; `input` is what "import -" reads.
CliResult RunCfg(const std::vector<std::string>& args, const std::string& input = "");

// name -> value of every "name = value" line of show's text output.
std::map<std::string, std::string> ShowValues(const std::string& showOutput);

// The number of lines of `text` (each ending in a line feed).
int LineCount(const std::string& text);

// Both settings files of `dir` as they stand, for byte-for-byte comparisons.
struct DiskState {
    Bytes config;
    Bytes config2;
    bool configExists;
    bool config2Exists;
    bool operator==(const DiskState& other) const {
        return config == other.config && config2 == other.config2 &&
               configExists == other.configExists && config2Exists == other.config2Exists;
    }
};
DiskState ReadDisk(const GameDir& dir);
