// The installed sort programs on real files: in a pseudo-terminal with their
// screen read back, and with their output going to a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

// Two box-drawing dashes: six bytes of UTF-8 in the pipe's output, two cells on the screen.
const std::string kLine = "\u2500\u2500";

// A record that begins with the course name; the rest follows from the seed.
std::string record(const std::string& name, size_t size, int seed) {
  // The first byte holds the name's length and the name follows it, which is how namesIn reads it
  // back. The name must fit in the bytes after the first, or replace would lengthen the record.
  std::string r(size, '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  // Seeds below 256 each give a different filler, so a name written back with another record's
  // bytes is noticed. In a 393-byte record the 342 filler bytes run through all byte values, zero,
  // CR and LF included.
  for (size_t k = 51; k < size; ++k) r[k] = static_cast<char>((seed * 7 + static_cast<int>(k)) & 0xFF);
  return r;
}

std::vector<std::string> namesIn(const std::string& file, size_t size) {
  std::vector<std::string> names;
  // Without the unsigned cast a length byte above 127 would turn negative and then into a huge
  // count. An incomplete record at the end is skipped.
  for (size_t at = 0; at + size <= file.size(); at += size)
    names.push_back(file.substr(at + 1, static_cast<unsigned char>(file[at])));
  return names;
}

class SortProgramTest : public testing::Test {
 protected:
  // Runs the program to its end on the terminal; its exit status.
  int runOnTerminal(const std::string& program) {
    EXPECT_TRUE(term.start(testedProgram(program), dir.path())) << program;
    std::optional<int> status = term.waitExit(10000);
    term.pump(50);
    EXPECT_TRUE(status.has_value()) << term.dump();
    return status.value_or(-1);
  }
  // The row's text with the trailing blanks dropped.
  std::string row(int r) const {
    std::string text = term.row(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  TempFolder dir;
  Terminal term;
};

TEST_F(SortProgramTest, EmptyOverviewDatabase) {
  dir.write("OVERVIEW.DAT", "");
  EXPECT_EQ(0, runOnTerminal("parvosrt"));
  const char* expected[] = {"Sorting...", "",      "Opening data file",    "", nullptr, "",
                            "",           nullptr, "Rewriting file . . .", "", "",      "Done with sort."};
  for (int r = 1; r <= 12; ++r) {
    if (expected[r - 1]) {
      EXPECT_EQ(expected[r - 1], row(r)) << "row " << r << "\n" << term.dump();
    }
  }
  EXPECT_EQ("Input routine " + kLine + " sending 0 records to sort:", row(5));
  EXPECT_EQ("Done with input " + kLine + " sorting 0 records . . .", row(8));
  EXPECT_TRUE(dir.exists("OVERVIEW.DAT"));
  EXPECT_EQ("", dir.read("OVERVIEW.DAT"));
}

TEST_F(SortProgramTest, RecordsInOrderAreWrittenBackUnchanged) {
  std::string all;
  // Numbers from 100 to 149 all have three digits, so their order as text is their order as
  // numbers.
  for (int k = 0; k < 50; ++k) all += record("Course " + std::to_string(100 + k), 393, k);
  dir.write("OVERVIEW.DAT", all);
  EXPECT_EQ(0, runOnTerminal("PARVOSRT"));  // the upper-case name runs it too
  EXPECT_EQ("        50", row(7)) << term.dump();
  EXPECT_EQ("        49", row(12));
  EXPECT_EQ("Done with sort.", row(14));
  // Comparing inside EXPECT_TRUE keeps a failure from printing 19650 bytes of binary data.
  EXPECT_TRUE(dir.read("OVERVIEW.DAT") == all);
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
  EXPECT_FALSE(dir.exists("SOWRK.$$$"));
}

TEST_F(SortProgramTest, DirectoryInNameOrderOverviewUntouched) {
  const std::vector<std::string> names = {"abc", "Abc", "ab", " ", "9 Holes"};
  std::string all;
  for (size_t k = 0; k < names.size(); ++k) all += record(names[k], 249, static_cast<int>(k));
  dir.write("COURSE.DAT", all);
  // The overview is out of order on purpose: had the directory sort touched it, aa would now come
  // before zz.
  std::string overview = record("zz", 393, 1) + record("aa", 393, 2);
  dir.write("OVERVIEW.DAT", overview);
  EXPECT_EQ(0, runOnTerminal("parvdsrt"));
  EXPECT_EQ("Done with sort.", row(14)) << term.dump();
  // The order is by byte value: space is 0x20, 9 is 0x39, A is 0x41 and a is 0x61, so capitals
  // precede small letters, and ab precedes abc as its shorter prefix.
  EXPECT_EQ((std::vector<std::string>{" ", "9 Holes", "Abc", "ab", "abc"}), namesIn(dir.read("COURSE.DAT"), 249));
  // namesIn would not notice a few stray bytes at the end, so the size is compared too.
  EXPECT_EQ(all.size(), dir.read("COURSE.DAT").size());
  EXPECT_TRUE(dir.read("OVERVIEW.DAT") == overview);
}

TEST_F(SortProgramTest, OverviewSortLeavesTheDirectory) {
  std::string course = record("zz", 249, 1) + record("aa", 249, 2);
  dir.write("COURSE.DAT", course);
  dir.write("OVERVIEW.DAT", record("b", 393, 1) + record("a", 393, 2));
  EXPECT_EQ(0, runOnTerminal("parvosrt"));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), namesIn(dir.read("OVERVIEW.DAT"), 393));
  EXPECT_TRUE(dir.read("COURSE.DAT") == course);
}

// A sparse overview database of 2 GB (next to nothing on the disk) is
// refused on its size, before anything is read or written: exit code 9,
// the file as it was, nothing beside it. A sort that was killed left its
// work files; the next sort removes them.
TEST_F(SortProgramTest, ASparseDatabaseOf2GBIsRefusedAndLeftoversGo) {
  const std::string database = dir.path() + "/OVERVIEW.DAT";
  dir.write("OVERVIEW.DAT", record("b", 393, 1));
  const uintmax_t size = (uintmax_t{1} << 31) / 393 * 393;
  std::filesystem::resize_file(database, size);
  EXPECT_EQ(9, runOnTerminal("parvosrt"));
  EXPECT_EQ("Error:  " + std::to_string(size / 393) + " records, more than a database holds (32767)", row(6))
      << term.dump();
  EXPECT_EQ(size, std::filesystem::file_size(database));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));

  dir.write("OVERVIEW.DAT", record("b", 393, 1) + record("a", 393, 2));
  for (const char* left : {"OVERVIEW.$$$", "SOWRK.$$$"}) dir.write(left, "left");
  dir.write("OVERVIEW.Q7xk2m.$$$", "an export's");  // no work file of the sort's own
  Terminal again;
  ASSERT_TRUE(again.start(testedProgram("parvosrt"), dir.path()));
  EXPECT_EQ(0, again.waitExit(10000).value_or(-1)) << again.dump();
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), namesIn(dir.read("OVERVIEW.DAT"), 393));
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
  EXPECT_EQ("an export's", dir.read("OVERVIEW.Q7xk2m.$$$"));
}

TEST_F(SortProgramTest, MissingDatabase) {
  // A missing database is expected to be told on the screen only: the exit status stays 0 and no
  // empty file is left behind.
  EXPECT_EQ(0, runOnTerminal("parvdsrt"));
  EXPECT_EQ("Opening data file", row(3));
  EXPECT_EQ("  " + kLine + " Cannot find COURSE.DAT", row(4)) << term.dump();
  EXPECT_FALSE(dir.exists("COURSE.DAT"));
}

// Output to a pipe: the same lines, with no counters and no terminal codes.
TEST_F(SortProgramTest, PlainLinesIntoAPipe) {
  dir.write("OVERVIEW.DAT", record("b", 393, 1) + record("a", 393, 2));
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::string program = testedProgram("parvosrt");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ("Sorting...\n\nOpening data file\n\nInput routine " + kLine + " sending 2 records to sort:\n\n\n" +
                "Done with input " + kLine + " sorting 2 records . . .\nRewriting file . . .\n\n\nDone with sort.\n",
            out);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), namesIn(dir.read("OVERVIEW.DAT"), 393));
}

}  // namespace
}  // namespace e2e
