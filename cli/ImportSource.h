#pragma once
// Where import's document comes from: a file named on the command line or
// standard input. Either way no more than kImportLimit bytes are read, far more
// than any export holds (under 2 KB), so an endless or huge input is refused
// quickly with bounded memory. A file must be a regular file: a directory,
// device, FIFO or socket is refused without being read (a FIFO is never waited
// on). Files that report a size of 0 but have contents (/proc) are read as far
// as the limit.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace qvcli {

constexpr std::size_t kImportLimit = 1024 * 1024;

// `path` is UTF-8. False with a one-line reason that names the file.
bool ReadImportFile(const std::string& path, std::string& text, std::string& error);
bool ReadImportStream(std::istream& in, std::string& text, std::string& error);

} // namespace qvcli
