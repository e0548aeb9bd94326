// Running a program as a child process: posix_spawn, no shell, the terminal
// handed over for the run, or the child's output shown by a console that has
// no terminal to hand over.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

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

// The exit status of a child that ended as waitpid gave it.
int exitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

int waitForEnd(pid_t pid, int& exitStatus) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return errno;
  exitStatus = exitStatusOf(status);
  return 0;
}

// How often the console is called while its child runs, and how many
// reads after the child's end take what it wrote before it.
constexpr int kSliceMs = 10;
constexpr int kReadsAfterEnd = 64;

// Reads what is in the pipe into the console; false at its end.
bool readInto(int fd, Console& console) {
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n > 0) console.childOutput(std::string_view(buf, static_cast<size_t>(n)));
  return n > 0;
}

// The child's output into the console until the child has ended (what it
// wrote before its end included, not what a program it left running writes
// after it), the console kept going meanwhile.
int showUntilEnd(pid_t pid, int fd, Console& console, int& exitStatus) {
  bool open = true;
  for (;;) {
    pollfd p = {fd, POLLIN, 0};
    const int ready = poll(&p, open ? 1 : 0, kSliceMs);
    if (ready > 0) open = readInto(fd, console);
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended < 0 && errno != EINTR) return errno;
    if (ended == pid) {
      for (int n = 0; open && n < kReadsAfterEnd && poll(&p, 1, 0) > 0; ++n) open = readInto(fd, console);
      exitStatus = exitStatusOf(status);
      return 0;
    }
    console.childRunning();
  }
}

// Starts the program and waits for its end: 0 and the exit status, or an
// errno value. With a console that shows it, the child's standard output
// and error go through a pipe to the console, and it reads nothing.
int spawnAndWait(const std::string& path, const std::vector<std::string>& args, int& exitStatus, Console* shower) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  if (shower != nullptr && pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (shower != nullptr) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  setChildSignals(attr);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (shower == nullptr) return err != 0 ? err : waitForEnd(pid, exitStatus);
  close(pipeFds[1]);
  const int result = err != 0 ? err : showUntilEnd(pid, pipeFds[0], *shower, exitStatus);
  close(pipeFds[0]);
  return result;
}

class PosixChildProcesses : public ChildProcesses {
 public:
  int run(const std::string& path, const std::vector<std::string>& args, int& exitStatus, const AtEnd& atEnd) override {
    exitStatus = 0;
    if (path.empty() || path.find('\0') != std::string::npos) return ENOENT;
    Console* console = machine().console;
    if (console) console->suspend();
    Console* shower = console != nullptr && console->showsChildOutput() ? console : nullptr;
    const int err = spawnAndWait(path, args, exitStatus, shower);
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
