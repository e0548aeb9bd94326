// parvella-data's outputs and inputs as installed, on a demo folder: an
// output that is a data file is refused by any of its names; a file is
// written under a work name of its own, so no file of the user's is removed
// and two exports at once keep their own content; devices, FIFOs and pipes
// are written and read as they are; output that cannot reach standard
// output is a failure.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayer = "MARGHOLL.dat";  // the demo's player with 20 rounds

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in the folder that end in ".$$$": work files.
std::vector<std::string> workFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().ends_with(".$$$")) names.push_back(entry.path().filename().string());
  return names;
}

// The other end of a FIFO, on a thread of its own while a command uses
// it: what the command wrote into it, or `bytes` given for it to read.
// finish() opens and closes the FIFO's far end once itself, so that a
// command that never opened it leaves no thread waiting.
class FifoEnd {
 public:
  FifoEnd(std::string path, bool reading, std::string bytes = "")
      : path_(std::move(path)), reading_(reading), bytes_(std::move(bytes)), thread_([this] { serve(); }) {}
  std::string finish() {
    while (!done_) {
      const int fd = open(path_.c_str(), (reading_ ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
      if (fd >= 0) close(fd);
      usleep(10000);
    }
    thread_.join();
    return bytes_;
  }

 private:
  void serve() {
    const int fd = open(path_.c_str(), reading_ ? O_RDONLY : O_WRONLY);
    if (fd >= 0 && reading_) {
      char buf[65536];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes_.append(buf, static_cast<size_t>(n));
    } else if (fd >= 0 && write(fd, bytes_.data(), bytes_.size()) < 0) {
      bytes_.clear();
    }
    if (fd >= 0) close(fd);
    done_ = true;
  }
  std::string path_;
  bool reading_;
  std::string bytes_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class DataOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, run("parvella-data", {"demo", "demo"}, dir.path()).status);
    demo = dir.path() + "/demo";
    for (const char* name : {"OVERVIEW.DAT", "COURSE.DAT", "PARVELLA.CNF", kPlayer})
      before.emplace_back(name, bytesOf(demo + "/" + name));
  }
  Outcome data(const std::vector<std::string>& args, const std::string& outFile = "") const {
    return run("parvella-data", args, demo, outFile);
  }
  void expectDataFilesAsBefore() const {
    for (const auto& [name, bytes] : before) EXPECT_TRUE(bytes == bytesOf(demo + "/" + name)) << name << " changed";
  }
  std::string path(const std::string& name) const { return demo + "/" + name; }

  TempFolder dir;
  std::string demo;
  std::vector<std::pair<std::string, std::string>> before;
};

// Every spelling of the file read, or of another data file of the folder:
// exit code 2, one line naming the output, and every data file as it was.
TEST_F(DataOutputTest, AnOutputThatIsADataFileIsRefusedByAnyOfItsNames) {
  TempFolder elsewhere;
  ASSERT_EQ(0, symlink(path("OVERVIEW.DAT").c_str(), (elsewhere.path() + "/link.csv").c_str()));
  ASSERT_EQ(0, symlink(path(kPlayer).c_str(), path("chart.png").c_str()));
  ASSERT_EQ(0, link(path("COURSE.DAT").c_str(), path("second.csv").c_str()));
  const std::vector<std::vector<std::string>> refused = {
      {"export", "overview", "-o", "OVERVIEW.DAT"},
      {"export", "overview", "-o", "./OVERVIEW.DAT"},
      {"export", "overview", "-o", demo + "/../demo/OVERVIEW.DAT"},
      {"export", "overview", "-o", elsewhere.path() + "/link.csv"},
      {"export", "directory", "--output", "COURSE.DAT", "--format", "json"},
      {"export", "overview", "-o", "second.csv"},
      {"export", "overview", "-o", "PARVELLA.CNF"},
      {"export", "overview", "-o", kPlayer},
      {"export", "player", kPlayer, "-o", kPlayer},
      {"export", "player", "DAVIOKAF.dat", "-o", kPlayer},
      {"export", "overview", elsewhere.path() + "/KEPT.DAT", "-o", elsewhere.path() + "/./KEPT.DAT"},
      {"trend", "DAVIOKAF.dat", "--output", "chart.png"},
  };
  std::ofstream(elsewhere.path() + "/KEPT.DAT", std::ios::binary) << before[0].second;
  for (const auto& args : refused) {
    std::string line;
    for (const std::string& a : args) line += " " + a;
    SCOPED_TRACE(line);
    const Outcome r = data(args);
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ(0u, r.err.find("parvella-data: ")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("name another file for the output\n")) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    expectDataFilesAsBefore();
    EXPECT_TRUE(workFiles(demo).empty());
  }
  EXPECT_TRUE(before[0].second == bytesOf(elsewhere.path() + "/KEPT.DAT"));
  struct stat st {};
  EXPECT_EQ(0, lstat((elsewhere.path() + "/link.csv").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A file of another folder by the name of a data file is no data file here.
  const Outcome other = data({"export", "overview", "-o", elsewhere.path() + "/OVERVIEW.DAT"});
  EXPECT_EQ(0, other.status) << other.err;
}

// The work file takes a name of its own: a user's file under the stem's
// ".$$$" name stays, and nothing is left beside the output.
TEST_F(DataOutputTest, AUsersFileUnderTheWorkNameIsKept) {
  std::ofstream(path("budget.$$$")) << "my budget";
  const Outcome r = data({"export", "overview", "-o", "budget.csv"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("my budget", bytesOf(path("budget.$$$")));
  EXPECT_TRUE(data({"export", "overview"}).out == bytesOf(path("budget.csv")));
  EXPECT_EQ(std::vector<std::string>{"budget.$$$"}, workFiles(demo));
}

// Two exports at once to report.csv and report.json, each held up before
// it puts its work file in place (strace delays the rename) while the other
// writes its own: each file ends with its own content.
TEST_F(DataOutputTest, TwoExportsAtOnceKeepTheirOwnContent) {
  auto start = [&](const std::string& format) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(demo.c_str()) != 0) _exit(126);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string program = testedProgram("parvella-data");
      const std::string out = "report." + format;
      execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "trace=rename", "-e",
             "inject=rename:delay_enter=800000", program.c_str(), "export", "overview", "--format", format.c_str(),
             "-o", out.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  };
  auto status = [](pid_t pid) {
    int s = 0;
    waitpid(pid, &s, 0);
    return WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
  };
  const pid_t csv = start("csv");
  usleep(300000);
  const pid_t json = start("json");
  EXPECT_EQ(0, status(csv));
  EXPECT_EQ(0, status(json));
  EXPECT_TRUE(data({"export", "overview"}).out == bytesOf(path("report.csv"))) << "report.csv holds another export";
  EXPECT_TRUE(data({"export", "overview", "--format", "json"}).out == bytesOf(path("report.json")))
      << "report.json holds another export";
  EXPECT_TRUE(workFiles(demo).empty());
}

// A FIFO, /dev/null and /dev/stdout are written as they are, nothing made
// beside them; /dev/full gives the disk's write error (3), not a refusal
// to replace a device.
TEST_F(DataOutputTest, DevicesFifosAndPipesAreWrittenAsTheyAre) {
  const std::string csv = data({"export", "overview"}).out;
  ASSERT_EQ(0, mkfifo(path("pipe.csv").c_str(), 0644));
  FifoEnd reader(path("pipe.csv"), true);
  const Outcome fifo = data({"export", "overview", "--output", "pipe.csv"});
  EXPECT_EQ(0, fifo.status) << fifo.err;
  EXPECT_TRUE(csv == reader.finish());
  struct stat st {};
  EXPECT_EQ(0, lstat(path("pipe.csv").c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  const Outcome null = data({"export", "overview", "-o", "/dev/null"});
  EXPECT_EQ(0, null.status) << null.err;
  const Outcome stdoutPipe = data({"export", "player", kPlayer, "--format", "json", "-o", "/dev/stdout"});
  EXPECT_EQ(0, stdoutPipe.status) << stdoutPipe.err;
  EXPECT_TRUE(data({"export", "player", kPlayer, "--format", "json"}).out == stdoutPipe.out);

  const Outcome full = data({"export", "overview", "-o", "/dev/full"});
  EXPECT_EQ(3, full.status);
  EXPECT_EQ("parvella-data: /dev/full: Disk write error (run-time error 101)\n", full.err);
  EXPECT_FALSE(fs::exists("/dev/full.$$$"));
  EXPECT_TRUE(workFiles(demo).empty());
  EXPECT_TRUE(workFiles("/dev").empty());
}

// An import reads any input that can be read: a FIFO, and what a shell's
// <(...) gives, /dev/fd/N.
TEST_F(DataOutputTest, AnImportReadsAFifoAndADevFdPipe) {
  const std::string csv = data({"export", "overview"}).out;
  ASSERT_EQ(0, mkfifo(path("in.csv").c_str(), 0644));
  FifoEnd writer(path("in.csv"), false, csv);
  const Outcome fromFifo = data({"import", "overview", "in.csv", "--replace", "--to", "A.DAT"});
  writer.finish();
  EXPECT_EQ(0, fromFifo.status) << fromFifo.err;
  EXPECT_TRUE(before[0].second == bytesOf(path("A.DAT")));

  const std::string json = data({"export", "directory", "--format", "json"}).out;
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  ASSERT_LT(json.size(), 60000u) << "the pipe holds it whole";
  ASSERT_EQ(static_cast<ssize_t>(json.size()), write(ends[1], json.data(), json.size()));
  close(ends[1]);
  const Outcome fromFd = data(
      {"import", "directory", "/dev/fd/" + std::to_string(ends[0]), "--format", "json", "--replace", "--to", "B.DAT"});
  close(ends[0]);
  EXPECT_EQ(0, fromFd.status) << fromFd.err;
  EXPECT_TRUE(before[1].second == bytesOf(path("B.DAT")));
}

// Output that never reaches standard output (> /dev/full) is a failure: exit
// code 3 and the reason on standard error, for every command that prints.
TEST_F(DataOutputTest, LostStandardOutputIsAFailure) {
  const std::vector<std::vector<std::string>> printing = {{"--version"},         {"--help"},
                                                          {"export", "--help"},  {"check"},
                                                          {"handicap", kPlayer}, {"handicap", kPlayer, "--json"},
                                                          {"export", "overview"}};
  for (const auto& args : printing) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    const Outcome r = data(args, "/dev/full");
    EXPECT_EQ(3, r.status) << r.err;
    EXPECT_EQ("parvella-data: standard output: cannot be written\n", r.err);
  }
}

}  // namespace
}  // namespace e2e
