#pragma once
// The real machine: the program's page shown on the terminal through
// ncursesw, the keyboard decoded into DOS key codes, the local clock.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/machine/display.h"

namespace platform {

// Makes the graphics display once the terminal is set up
// (platform/pixels/terminal_pixel_display.h has one): typed receives the bytes the
// keyboard sent while the display waited for the terminal's answer, and
// overwritten is told when graphics end that the text screen must be drawn
// afresh.
using MakeTerminalDisplay = std::unique_ptr<TerminalDisplay> (*)(std::function<void(const char*, size_t)> typed,
                                                                 std::function<void()> overwritten);

struct TerminalProgram {
  // The name the wrapper's own messages give ("parvella needs a terminal.").
  std::string name = "parvella";
  std::function<int()> program;
  // Given, the program starts with graphics (the machine has a graphics
  // display). Without a terminal it still runs, its graphics finding no
  // display, and what it wrote on the text screen is printed before it ends.
  MakeTerminalDisplay graphics = nullptr;
};

// Sets the terminal up, installs it as the machine, runs the program and
// puts the terminal back as it was, whatever way the program ends (normal
// end, an exception, SIGTERM, SIGHUP, a crash). At a normal end the final
// page stays on the screen, with the cursor where the page has it, so the
// shell's prompt follows it. Returns the program's exit code; 1 when the
// terminal cannot be used, 255 after an exception the program let out.
int runOnTerminal(const TerminalProgram& program);
// The same for a program called "parvella".
int runOnTerminal(int (*program)());

}  // namespace platform
