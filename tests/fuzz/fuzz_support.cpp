/*
 * Keeps one scratch folder per process and cuts the fuzz input into fields. The folder's path
 * lives in a function-local static, empty until enterScratchFolder succeeds. Relative names given
 * to writeFile land in that folder once it is the working directory.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fuzz {
namespace {

std::filesystem::path& scratchFolder() {
  static std::filesystem::path folder;
  return folder;
}

void removeScratchFolder() {
  std::error_code ignored;
  if (!scratchFolder().empty()) std::filesystem::remove_all(scratchFolder(), ignored);
}

}  // namespace

void enterScratchFolder() {
  if (!scratchFolder().empty()) return;
  // In memory where the machine has such a folder: every input is a file.
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string path = std::string(base) + "/parvella-fuzz-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> tmpl(path.begin(), path.end());
  tmpl.push_back('\0');
  if (mkdtemp(tmpl.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  scratchFolder() = tmpl.data();
  std::filesystem::current_path(scratchFolder());
  std::atexit(removeScratchFolder);
}

void writeFile(const std::string& name, const uint8_t* data, size_t size) {
  // Truncating keeps the tail of a longer earlier input out of this one.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

std::string Input::take(size_t n) {
  // at_ never passes size_, so the subtraction cannot wrap; asking for 10 with 3 left gives 3.
  n = std::min(n, size_ - at_);
  std::string s(reinterpret_cast<const char*>(data_ + at_), n);
  at_ += n;
  return s;
}

}  // namespace fuzz
