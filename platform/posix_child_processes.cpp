// Running a program as a child process: posix_spawn, no shell, the terminal
// handed over for the run.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "platform/child_process.h"
#include "platform/machine.h"

extern char** environ;

namespace platform {
namespace {

class PosixChildProcesses : public ChildProcesses {
 public:
  int run(const std::string& path, const std::vector<std::string>& args, int& exitStatus) override {
    exitStatus = 0;
    if (path.empty() || path.find('\0') != std::string::npos) return ENOENT;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child starts with no signal blocked, whatever this program blocks.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Nor with the signals this program ignores on the terminal (a full
    // file, a closed pipe) ignored: they act in the child as in any program.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    Console* console = machine().console;
    if (console) console->suspend();
    pid_t pid = -1;
    int err = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    int status = 0;
    if (err == 0) {
      while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
          err = errno;
          break;
        }
      }
    }
    if (console) console->resume();
    if (err != 0) return err;
    if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) exitStatus = 128 + WTERMSIG(status);
    return 0;
  }
};

}  // namespace

ChildProcesses& realChildProcesses() {
  static PosixChildProcesses p;
  return p;
}

}  // namespace platform
