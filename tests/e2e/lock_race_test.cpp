// A sort that opened the database just before an import put its new file in
// place: the lock, taken late (strace holds every flock back two seconds),
// must hold the file that has the name then, so that the import's record is
// sorted with the rest and not lost under the old records put back.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/parvella_fixture.h"
#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

constexpr char kDelayedLocks[] = "inject=flock:delay_enter=2000000";

std::vector<std::string> namesIn(const std::string& file) {
  std::vector<std::string> names;
  for (size_t at = 0; at + 393 <= file.size(); at += 393)
    names.push_back(file.substr(at + 1, static_cast<unsigned char>(file[at])));
  return names;
}

// Starts the installed program under strace, in dir, its output into a file.
pid_t startTraced(const std::string& program, const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int out = open("sort.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    const std::string path = testedProgram(program);
    execlp("strace", "strace", "-f", "-qq", "-o", "trace.txt", "-e", "trace=flock", "-e", kDelayedLocks, path.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// True once a process has the file open (the traced program, having
// opened it and now waiting to lock it).
bool someoneHasOpen(const std::string& file) {
  std::error_code e;
  const auto target = std::filesystem::canonical(file, e);
  for (const auto& proc : std::filesystem::directory_iterator("/proc", e)) {
    std::error_code inner;
    for (const auto& fd : std::filesystem::directory_iterator(proc.path() / "fd", inner)) {
      std::error_code link;
      if (std::filesystem::read_symlink(fd.path(), link) == target) return true;
    }
  }
  return false;
}

bool waitUntil(const std::function<bool()>& test, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (test()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return test();
}

TEST(LockRace, ASortLockedLateSortsTheFileAnImportPutInPlace) {
  if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0) GTEST_FAIL() << "strace cannot trace here";
  TempFolder dir;
  dir.write("OVERVIEW.DAT", overviewRecord("Zeta") + overviewRecord("Alpha"));
  dir.write("in.csv",
            "course_name,pro_shop,club_house,week_day_rate_9,week_day_rate_18,weekend_rate_9,weekend_rate_18,"
            "power_cart_rate_9,power_cart_rate_18,pull_cart_rate_9,pull_cart_rate_18,par,yardage,"
            "comments_1,comments_2,comments_3,comments_4\nImported,Shop,Club,10,0,0,0,0,0,0,0,72,6500,,,,\n");
  const pid_t sort = startTraced("parvosrt", dir.path());
  ASSERT_GT(sort, 0);
  const std::string database = dir.path() + "/OVERVIEW.DAT";
  ASSERT_TRUE(waitUntil([&] { return someoneHasOpen(database); }, 5000)) << "the sort never opened the database";

  // The sort has the old file open and waits to lock it: the import puts its
  // new file in place meanwhile, and is done long before the lock.
  const Outcome import = run("parvella-data", {"import", "overview", "in.csv", "--add"}, dir.path());
  EXPECT_EQ(0, import.status) << import.err;

  int status = 0;
  ASSERT_EQ(sort, waitpid(sort, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << dir.read("sort.out");
  EXPECT_NE(std::string::npos, dir.read("sort.out").find("Done with sort.")) << dir.read("sort.out");
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Imported", "Zeta"}), namesIn(dir.read("OVERVIEW.DAT")))
      << "the import's record kept, sorted with the rest\n"
      << dir.read("trace.txt");
}

}  // namespace
}  // namespace e2e
