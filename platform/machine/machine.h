#pragma once
// The machine the program runs on: the video page and every service below
// the program, in one place. The program entry installs the real machine
// (platform/terminal/terminal.h), a test a headless one (platform/screen/headless.h); both
// go through installMachine, which gives a fresh page. A test that puts a
// double in place of one service (a fault-injecting file system, a table of
// drives, a recorded child process) replaces only that one, with
// replaceServices and restoreServices or a ScopedServices, and leaves the
// rest as they are. The file system, the drives, the child processes and the
// memory budget have a real implementation that serves while none is
// installed; the console, the clock and the graphics display (none when the
// program has no graphics) come with the machine.
#include <cstdint>

#include "platform/files/drives.h"
#include "platform/files/file_system.h"
#include "platform/machine/child_process.h"
#include "platform/machine/display.h"
#include "platform/machine/memory_budget.h"
#include "platform/screen/console.h"
#include "platform/screen/video_page.h"

namespace platform {

struct Services {
  Console* console = nullptr;
  Clock* clock = nullptr;
  Display* graphics = nullptr;  // none: the program runs without graphics
  FileSystem* files = nullptr;
  Drives* drives = nullptr;
  ChildProcesses* processes = nullptr;
  MemoryBudget* memory = nullptr;
};

struct Machine : Services {
  VideoPage page;
  // While graphics are active the display shows this picture, not the page.
  const Framebuffer* picture = nullptr;
};

Machine& machine();
// Makes `services` the machine's, all of them (a null file system, drives,
// child processes or memory budget: the real one), with a fresh page in the
// given mode (3 colour, 7 monochrome), no picture shown and the text-screen
// library reset to its start values.
void installMachine(const Services& services, uint8_t mode = 3);
// Puts the non-null members of `with` in place of the machine's; returns
// every service as it was before, for restoreServices.
Services replaceServices(const Services& with);
void restoreServices(const Services& saved);

// replaceServices for the life of a scope.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& with) : saved_(replaceServices(with)) {}
  ~ScopedServices() { restoreServices(saved_); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

// The services in use: the installed one, else the real one. Never null
// (the console and the clock are the machine's own: machine().console).
FileSystem& fileSystem();
Drives& drives();
ChildProcesses& childProcesses();
MemoryBudget& memoryBudget();

// The real implementations.
FileSystem& realFileSystem();
ChildProcesses& realChildProcesses();

}  // namespace platform
