#pragma once
// The real machine: the program's page shown on the terminal through
// ncursesw, the keyboard decoded into DOS key codes, the local clock.
#include <string>

namespace platform {

// Sets the terminal up, installs it as the machine, runs `program` and puts
// the terminal back as it was, whatever way the program ends (normal end, an
// exception, SIGTERM, SIGHUP, a crash). At a normal end the final page stays
// on the screen, with the cursor where the page has it, so the shell's prompt
// follows it. Returns the program's exit code.
int runOnTerminal(int (*program)());

// A message printed on the normal screen after the terminal is put back
// (the runtime's own report of an error before recovery is in place).
void setExitMessage(const std::string& text);

// (The Ctrl-Break guard lives in platform/break_guard.h.)

}  // namespace platform
