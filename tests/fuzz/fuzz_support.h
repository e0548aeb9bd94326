#pragma once
// What every fuzz target shares: a scratch folder as the working directory,
// the input written to a file there, and one rule for what counts as a
// finding. A run-time error, a halt request and a key script that has run
// out are the program's own ways of ending work on bad input; anything else
// that escapes (another exception, a crash, a sanitizer report, a failed
// check) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/run_time_error.h"
#include "platform/screen/headless.h"

namespace fuzz {

// Makes a fresh scratch folder the working directory, the first time it is
// called in a process; the folder is removed when the process ends.
void enterScratchFolder();

void writeFile(const std::string& name, const uint8_t* data, size_t size);

// Ends the run with the message when a property of the code does not hold.
[[noreturn]] void fail(const char* what, const char* file, int line);

template <class F>
void runToEnd(F&& work) {
  try {
    work();
  } catch (const platform::RunTimeError&) {
  } catch (const platform::Halt&) {
  } catch (const platform::ScriptExhausted&) {
  }
}

// The input cut into a few fields, so one input can steer a target.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Up to n bytes, fewer at the end.
  std::string take(size_t n);
  std::string rest() { return take(size_ - at_); }
  size_t left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::fail(#condition, __FILE__, __LINE__))
