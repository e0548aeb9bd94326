// Runs a fuzz target once on each input file named, or on every file in each
// folder named: the kept crash inputs and the seeds as ordinary tests, with
// the project's own compiler and without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void runOn(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::fprintf(stderr, "input %s (%zu bytes)\n", file.c_str(), bytes.size());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Named before the first input runs: a target may change the working
  // directory.
  std::vector<std::filesystem::path> named;
  for (int i = 1; i < argc; ++i) named.push_back(std::filesystem::absolute(argv[i]));
  int inputs = 0;
  for (const std::filesystem::path& p : named) {
    if (std::filesystem::is_directory(p)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(p))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) runOn(f), ++inputs;
    } else if (std::filesystem::exists(p)) {
      runOn(p), ++inputs;
    }
  }
  // An empty input as well: every target must take it.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::fprintf(stderr, "%d inputs ran\n", inputs + 1);
  return 0;
}
