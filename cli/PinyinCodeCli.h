#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qorvane {

/// The pinyincode command: args are the arguments after the program name;
/// inputIsTerminal makes each line's output appear as soon as it is read.
/// Returns the exit status: 0, 1 when a line, row or argument was refused or
/// the input or output failed, 2 for a bad command line; with --match,
/// grep's: 0 when a line or row was selected, 1 when none was, 2 on an
/// error.
int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err, bool inputIsTerminal = false);

} // namespace qorvane
