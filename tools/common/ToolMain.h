// What every content tool's main shares: the command line checked against the
// tool's usage, and a failure reported under the tool's name.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace zdtools
{

// A command line that does not match the tool's usage.
class UsageError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name when there are as many as `usage`
// names words ("FOLDER PACK_FILE": two); throws UsageError otherwise.
std::vector<std::string> toolArguments(int argc, char** argv, const std::string& usage);

// Prints what stopped the tool, a usage error as it stands, anything else as
// "<tool>: <what>"; returns the tool's exit code: 2 for a usage error, 1
// otherwise.
int toolFailed(const char* tool, const std::exception& error);

} // namespace zdtools
