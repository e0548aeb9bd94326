/*
 * Holds the single Machine and changes the services in it. installMachine replaces all services
 * together with the page, while replaceServices overlays only the non-null ones and returns the
 * former set for restoreServices. The accessors at the end fall back to a default implementation
 * where the machine has no service of that kind.
 */
#include "platform/machine.h"

#include "platform/crt.h"

namespace platform {

Machine& machine() {
  static Machine m;
  return m;
}

void installMachine(const Services& services, uint8_t mode) {
  Machine& m = machine();
  m.page = VideoPage{};
  m.page.mode = mode;
  // A fresh page reads as blanks in light grey on black.
  for (int i = 0; i < VideoPage::kColumns * VideoPage::kRows; ++i) {
    m.page.bytes[2 * i] = ' ';
    m.page.bytes[2 * i + 1] = 0x07;
  }
  // Assigning through the base touches only the service pointers, so the page filled above
  // survives.
  static_cast<Services&>(m) = services;
  m.picture = nullptr;
  crt::resetState();
}

Services replaceServices(const Services& with) {
  Services& s = machine();
  // This must be a copy, since s is the live set changed below.
  Services saved = s;
  if (with.console) s.console = with.console;
  if (with.clock) s.clock = with.clock;
  if (with.graphics) s.graphics = with.graphics;
  if (with.files) s.files = with.files;
  if (with.drives) s.drives = with.drives;
  if (with.processes) s.processes = with.processes;
  if (with.memory) s.memory = with.memory;
  return saved;
}

void restoreServices(const Services& saved) { static_cast<Services&>(machine()) = saved; }

FileSystem& fileSystem() {
  FileSystem* fs = machine().files;
  return fs ? *fs : realFileSystem();
}

Drives& drives() {
  static Drives environmentDrives;
  Drives* d = machine().drives;
  return d ? *d : environmentDrives;
}

ChildProcesses& childProcesses() {
  ChildProcesses* p = machine().processes;
  return p ? *p : realChildProcesses();
}

MemoryBudget& memoryBudget() {
  static MemoryBudget environmentBudget;
  MemoryBudget* b = machine().memory;
  return b ? *b : environmentBudget;
}

}  // namespace platform
