#pragma once
// The memory budget and the file system a sort test runs with, put back as
// they were when it ends.
#include <cstdint>
#include <memory>

#include "platform/machine/machine.h"
#include "platform/machine/memory_budget.h"

class SortServices {
 public:
  SortServices() : saved_(platform::replaceServices({})) {}
  ~SortServices() { platform::restoreServices(saved_); }
  SortServices(const SortServices&) = delete;
  SortServices& operator=(const SortServices&) = delete;

  void setSortMemoryBudget(uint64_t bytes) {
    budget_ = std::make_unique<platform::FixedMemoryBudget>(bytes);
    platform::replaceServices({.memory = budget_.get()});
  }
  // nullptr: the real file system again.
  void setFileSystem(platform::FileSystem* fs) {
    platform::replaceServices({.files = fs ? fs : &platform::realFileSystem()});
  }

 private:
  platform::Services saved_;
  std::unique_ptr<platform::FixedMemoryBudget> budget_;
};
