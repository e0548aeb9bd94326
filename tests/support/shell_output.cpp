/*
 * Runs a command through popen and gathers its standard output in blocks until the pipe ends, then
 * takes the wait status from pclose.
 */
#include "tests/support/shell_output.h"

#include <cstdio>

namespace testsupport {

std::string shellOutput(const std::string& command, int* status) {
  std::string out;
  if (status) *status = -1;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int ended = pclose(pipe);
  if (status) *status = ended;
  return out;
}

}  // namespace testsupport
