#pragma once
// Running another program: started from its path with the arguments given,
// no shell in between (nothing in the path or the arguments is interpreted),
// in the working directory with the program's environment. The terminal is
// handed over for the run (the console suspended) and taken back after it
// (the console resumed, which shows the page again); the call returns when
// the program has ended. A console with no terminal to hand over (a window:
// Console::showsChildOutput) gets the program's standard output and error
// through a pipe instead and shows them; its standard input is /dev/null
// then. run returns 0 and the exit status, or an errno value when the
// program could not be started (ENOENT when there is no such file,
// EACCES when it is not executable); it never throws. The exit status is the
// program's exit code, or 128 plus the number of the signal that ended it.
// atEnd, when given, is called with the exit status once the program has
// ended and before the terminal is taken back, so what the program left on
// the terminal is still there (Console::holdAfterChild can keep it).
// The real one is `childProcesses()` unless a test installs a twin
// (platform/screen/headless.h has one that records the runs).
#include <functional>
#include <string>
#include <vector>

namespace platform {

class ChildProcesses {
 public:
  virtual ~ChildProcesses() = default;
  using AtEnd = std::function<void(int exitStatus)>;
  // args are the program's arguments after its name (argv[1] on).
  virtual int run(const std::string& path, const std::vector<std::string>& args, int& exitStatus,
                  const AtEnd& atEnd = {}) = 0;
};

}  // namespace platform
