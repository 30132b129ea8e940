#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qorvane {

/// The pinyincode command: args are the arguments after the program name.
/// Returns the exit status: 0, 1 when a line or argument was refused or the
/// output could not be written, 2 for a bad command line.
int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err);

} // namespace qorvane
