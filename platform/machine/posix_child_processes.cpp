// Running a program as a child process: posix_spawn, no shell, the terminal
// handed over for the run.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "platform/machine/child_process.h"
#include "platform/machine/machine.h"

extern char** environ;

namespace platform {
namespace {

// The child starts with no signal blocked, whatever this program blocks,
// nor with the signals this program ignores on the terminal (a full file, a
// closed pipe) ignored: they act in the child as in any program.
void setChildSignals(posix_spawnattr_t& attr) {
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Starts the program and waits for its end: 0 and the exit status, or an
// errno value.
int spawnAndWait(const std::string& path, const std::vector<std::string>& args, int& exitStatus) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  setChildSignals(attr);
  pid_t pid = -1;
  int err = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return err;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return errno;
  if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) exitStatus = 128 + WTERMSIG(status);
  return 0;
}

class PosixChildProcesses : public ChildProcesses {
 public:
  int run(const std::string& path, const std::vector<std::string>& args, int& exitStatus, const AtEnd& atEnd) override {
    exitStatus = 0;
    if (path.empty() || path.find('\0') != std::string::npos) return ENOENT;
    Console* console = machine().console;
    if (console) console->suspend();
    const int err = spawnAndWait(path, args, exitStatus);
    if (err == 0 && atEnd) atEnd(exitStatus);
    if (console) console->resume();
    return err;
  }
};

}  // namespace

ChildProcesses& realChildProcesses() {
  static PosixChildProcesses p;
  return p;
}

}  // namespace platform
