#pragma once
// A shell command run to its end, with what it printed on standard output.
#include <string>

namespace testsupport {

// What `command` (run by /bin/sh) printed; empty when it could not start.
// When status is given it gets the command's wait status, as pclose gives
// it, or -1 when the command could not start.
std::string shellOutput(const std::string& command, int* status = nullptr);

}  // namespace testsupport
