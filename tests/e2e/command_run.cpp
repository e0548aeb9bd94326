/*
 * Runs a program as a child process and collects its output and exit status. run makes three pipes
 * and forks: the child puts their ends on its standard streams and execIn replaces it with the
 * program, while the parent lets exchange move bytes until both outputs end, and then waits for
 * the status. Waiting first could block for ever, with the program stuck on a full pipe that
 * nobody reads.
 */
#include "e2e/command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/terminal_harness.h"

namespace e2e {
namespace {

[[noreturn]] void execIn(const std::string& name, const std::vector<std::string>& args, const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(126);
  const std::string program = testedProgram(name);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // _exit ends the forked copy of the test without running its exit handlers or flushing its
  // copied buffers a second time.
  _exit(127);
}

// Feeds the input and reads both outputs at once, so that a large output on
// one pipe never holds the program up while the other is read.
void closeOnce(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void exchange(int in, int out, int err, const std::string& input, Outcome& r) {
  size_t sent = 0;
  if (input.empty()) closeOnce(in);
  int* outputs[2] = {&out, &err};
  std::string* caught[2] = {&r.out, &r.err};
  while (out >= 0 || err >= 0) {
    // poll skips a negative descriptor and reports nothing for it, so a stream that closeOnce has
    // closed can stay in its place.
    pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0) break;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) caught[i]->append(buf, static_cast<size_t>(n));
      else closeOnce(*outputs[i]);
    }
    if (in >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      if (n <= 0 || sent == input.size()) closeOnce(in);
    }
  }
  closeOnce(in);
}

}  // namespace

Outcome run(const std::string& name, const std::vector<std::string>& args, const std::string& dir,
            const std::string& outFile, const std::string& input) {
  // A program that ends before it has read its input must not end the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    // outFile is opened before execIn changes folder, so a relative name counts from the test's
    // own working directory; it must exist already, as O_WRONLY creates nothing.
    dup2(outFile.empty() ? out[1] : open(outFile.c_str(), O_WRONLY), STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    execIn(name, args, dir);
  }
  // While the parent kept its copies of the output write ends, the reads in exchange would never
  // see end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  Outcome r;
  exchange(in[1], out[0], err[0], input, r);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace e2e
