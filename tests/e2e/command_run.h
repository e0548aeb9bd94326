#pragma once
// A program under test run as a command, without a terminal: its standard
// input from a text, its output and errors caught, its exit status kept.
#include <string>
#include <vector>

namespace e2e {

struct Outcome {
  int status = -1;  // the exit code, or 128 + the signal that ended it
  std::string out, err;
};

// Runs the program under test (testedProgram) in dir with these arguments, `input` on its
// standard input, and its output into pipes (or standard output into
// outFile when one is named).
Outcome run(const std::string& name, const std::vector<std::string>& args, const std::string& dir,
            const std::string& outFile = "", const std::string& input = "");

}  // namespace e2e
