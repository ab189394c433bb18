// What every content tool's main shares: the command line checked against the
// tool's usage, and a failure reported under the tool's name.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace zdtools
{

// The arguments after the program's name when there are as many as `usage`
// names words ("FOLDER PACK_FILE": two); otherwise the usage is printed and
// there are none (the tool then exits with 2).
std::optional<std::vector<std::string>> toolArguments(int argc, char** argv,
                                                      const std::string& usage);

// Prints what stopped the tool as "<tool>: <what>"; returns the exit code 1.
int toolFailed(const char* tool, const std::exception& error);

} // namespace zdtools
