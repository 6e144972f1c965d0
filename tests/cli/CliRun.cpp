/*
 * Runs quorvel-cfg in-process through qvcli::RunCli, with string streams as its standard output,
 * error and input. It also reads results back: show's "name = value" lines into a map, line feeds
 * into a count, and both settings files of a GameDir into a DiskState.
 */
#include "tests/cli/CliRun.h"

#include <sstream>

#include "cli/Cli.h"

CliResult RunCfg(const std::vector<std::string>& args, const std::string& input) {
    std::vector<const char*> argv{"quorvel-cfg"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // argv ends in a null pointer as a C main's does, and the count leaves it out: with two args
    // argv holds four entries and argc is 3.
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    const int status = qvcli::RunCli(static_cast<int>(argv.size() - 1), argv.data(), out, err, in);
    return {status, out.str(), err.str()};
}

std::map<std::string, std::string> ShowValues(const std::string& showOutput) {
    std::map<std::string, std::string> values;
    std::istringstream lines(showOutput);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find(" = ");
        // An empty line fails the find first, so line[0] is read only on a non-empty line; a '#'
        // line is skipped even when it holds " = ".
        if (equals == std::string::npos || line[0] == '#')
            continue;
        std::string name = line.substr(0, equals);
        name.erase(name.find_last_not_of(' ') + 1);
        values[name] = line.substr(equals + 3);
    }
    return values;
}

int LineCount(const std::string& text) {
    int count = 0;
    for (char c : text)
        count += c == '\n';
    return count;
}

DiskState ReadDisk(const GameDir& dir) {
    return {dir.Read("config.dat"), dir.Read("config2.dat"), dir.Exists("config.dat"),
            dir.Exists("config2.dat")};
}
