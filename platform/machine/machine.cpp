/*
 * Holds the one machine of the process and looks up its services. Replacing returns the earlier
 * set, which the caller hands back to restore; the look-ups read the machine at each call, so a
 * replacement takes effect at once.
 */
#include "platform/machine/machine.h"

namespace platform {

Machine& machine() {
  static Machine m;
  return m;
}

Services replaceServices(const Services& with) {
  Services& s = machine();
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

// The cast assigns the services alone, leaving the page and the picture as they are.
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
