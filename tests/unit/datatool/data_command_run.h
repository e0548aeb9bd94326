#pragma once
// parvella-data run in this process with its output captured, and a file's
// bytes read back: what the round-trip tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datatool/command.h"

namespace datatool_test {

// The command's exit code for `args` (after "parvella-data"); what it
// wrote on standard error goes to `err`, its standard output is dropped.
inline int runCapturing(std::vector<std::string> args, std::string& err) {
  args.insert(args.begin(), "parvella-data");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = datatool::runDataCommand(static_cast<int>(argv.size()), argv.data());
  testing::internal::GetCapturedStdout();
  err = testing::internal::GetCapturedStderr();
  return code;
}

// The file's bytes; empty when it cannot be read.
inline std::string fileBytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace datatool_test
