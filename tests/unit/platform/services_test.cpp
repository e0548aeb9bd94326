// The machine's services: one install path, the forwarding base for
// doubles, drives, child processes and the memory budget.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/files/program_files.h"
#include "platform/machine/byte_count.h"
#include "platform/machine/machine.h"
#include "platform/screen/headless.h"
#include "tests/support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Fixture members are built in declaration order, so a fresh headless machine is in place before
// the temporary working folder, and both go again after each test. Relative names such as "floppy"
// and full names under dir_ mean the same files here.
class ServicesTest : public ::testing::Test {
 protected:
  // Environment variables belong to the whole process, so a setting left behind would reach the
  // next test. Clearing them here also covers a test that an ASSERT ends early.
  void TearDown() override {
    unsetenv("PARVELLA_DRIVE_A");
    unsetenv("PARVELLA_DRIVE_B");
    unsetenv("PARVELLA_SORT_MEMORY");
  }
  // The stream is a temporary that closes at the end of the statement, so the full size is on disk
  // when this returns. The folder must exist already, as a stream makes none and a failure to open
  // goes unreported.
  static void put(const fs::path& name, size_t bytes) {
    std::ofstream(name, std::ios::binary) << std::string(bytes, 'x');
  }

  HeadlessMachine m;
  testsupport::WorkingFolder work_{"parvella-services"};
  // Declared after work_, whose path its initializer reads.
  fs::path dir_ = work_.path();
};

// Counts reads and passes everything else on untouched.
class ReadCounter : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  // The call is counted before it is passed on, so a read that fails counts as well.
  int read(int handle, void* buffer, size_t n, size_t& got) override {
    ++reads;
    return FileSystemWrapper::read(handle, buffer, n, got);
  }
  int reads = 0;
};

// A fixed free space for every folder, with the folder asked for.
class FixedFreeSpace : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  // Nothing is forwarded: the answer is the same on any host, and the folder's name is kept so
  // that a test can see how a drive letter was resolved.
  int freeSpace(const std::string& folder, uint64_t& bytes) override {
    asked = folder;
    bytes = 123456;
    return 0;
  }
  std::string asked;
};

// The service pointers are noted first, compared inside the scope and compared again after it. The
// doubles are declared outside the inner block so that they outlive the scope that has them
// installed.
TEST_F(ServicesTest, AScopeReplacesOnlyTheServicesItNamesAndPutsThemBack) {
  Console* console = machine().console;
  FileSystem* files = machine().files;
  ReadCounter counter(realFileSystem());
  FixedMemoryBudget budget(5000);
  {
    ScopedServices use({.files = &counter, .memory = &budget});
    EXPECT_EQ(&counter, &fileSystem());
    EXPECT_EQ(5000u, memoryBudget().sortMemory());
    EXPECT_EQ(console, machine().console) << "the console stays";
    {
      // Six bytes make three records of two. The temporary stream is closed by the semicolon, so
      // the content is written out before the record file opens it.
      std::ofstream("R.DAT", std::ios::binary) << "abcdef";
      RecordFile f(2);
      f.assign("R.DAT");
      f.reset();
      char record[2];
      f.read(record);
      f.close();
    }
    EXPECT_GE(counter.reads, 1) << "a double overriding one call still serves the files";
  }
  EXPECT_EQ(files, machine().files);
  EXPECT_EQ(&realFileSystem(), &fileSystem());
}

TEST_F(ServicesTest, InstallingAMachineGivesBackTheRealServices) {
  ReadCounter counter(realFileSystem());
  // The returned services are dropped and no scope restores them, so the counter is still
  // installed when the second machine is built. That construction alone has to bring the real file
  // system back.
  replaceServices({.files = &counter});
  HeadlessMachine fresh;
  EXPECT_EQ(&realFileSystem(), &fileSystem());
  EXPECT_EQ(&fresh, machine().console);
}

TEST(ByteCount, DigitsWithAnOptionalBinaryUnit) {
  struct Case {
    const char* text;
    std::optional<uint64_t> bytes;
  };
  // K, M and G multiply by 1024, 1024² and 1024³: 1440K is 1440 × 1024 = 1474560. The last two
  // cases overflow 64 bits, one in its digits alone and the other by the unit, since 17179869184
  // is 2^34 and times 2^30 gives 2^64, one more than fits.
  const Case cases[] = {
      {"0", 0},
      {"1457664", 1457664},
      {"1440K", 1474560},
      {"1440k", 1474560},
      {"2M", 2097152},
      {"1G", 1073741824},
      {"", std::nullopt},
      {"K", std::nullopt},
      {"12KB", std::nullopt},
      {"-5", std::nullopt},
      {" 5", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"17179869184G", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, parseByteCount(c.text)) << c.text;
}

TEST(DriveMappingText, FolderAndOptionalCapacity) {
  struct Case {
    const char* text;
    const char* folder;
    std::optional<uint64_t> capacity;
  };
  // The text is split at its last colon, and only if a byte count follows and a folder precedes
  // it. "/a:b:720K" thus gives the folder "/a:b" and 720 × 1024 = 737280 bytes.
  const Case cases[] = {
      {"/media/floppy", "/media/floppy", std::nullopt},
      {"/media/floppy:1440K", "/media/floppy", 1474560},
      {"disk:360000", "disk", 360000},
      {"/odd:name", "/odd:name", std::nullopt},  // no number after the colon: all folder
      {"/a:b:720K", "/a:b", 737280},
      {":5", ":5", std::nullopt},  // no folder before the colon
  };
  for (const Case& c : cases) {
    DriveMapping m = parseDriveMapping(c.text);
    EXPECT_EQ(c.folder, m.folder) << c.text;
    EXPECT_EQ(c.capacity, m.capacity) << c.text;
  }
}

TEST_F(ServicesTest, ADriveWithACapacityHasItLessItsFiles) {
  fs::create_directories("floppy/sub");
  put("floppy/ONE.DAT", 3000);
  put("floppy/TWO.DAT", 1000);
  put("floppy/sub/NOT.DAT", 50000);  // only the folder's own files count
  // The setting is folder, colon, capacity. Of the 10000 bytes the two files take 3000 + 1000,
  // which leaves 6000.
  setenv("PARVELLA_DRIVE_A", (dir_ / "floppy").string().append(":10000").c_str(), 1);
  uint64_t free = 0;
  ASSERT_EQ(0, drives().freeSpace('A', free));
  EXPECT_EQ(6000u, free);
  ASSERT_EQ(0, drives().freeSpace('a', free)) << "either case";
  EXPECT_EQ(6000u, free);
  // The files now add up to 13000. The result is unsigned, so the difference has to stop at 0
  // instead of wrapping to a huge number. It also shows that the folder is measured again at each
  // call.
  put("floppy/BIG.DAT", 9000);
  ASSERT_EQ(0, drives().freeSpace('A', free));
  EXPECT_EQ(0u, free) << "files beyond the capacity leave nothing free";
}

// Without a capacity the question goes on to the installed file system, so the double's number
// comes back and its noted folder shows what the letter stood for.
TEST_F(ServicesTest, ADriveWithoutACapacityHasItsFileSystemsFreeSpace) {
  fs::create_directories("disk");
  setenv("PARVELLA_DRIVE_B", "disk", 1);
  FixedFreeSpace fixed(realFileSystem());
  ScopedServices use({.files = &fixed});
  uint64_t free = 0;
  ASSERT_EQ(0, drives().freeSpace('B', free));
  EXPECT_EQ(123456u, free);
  EXPECT_EQ("disk", fixed.asked);
  // Both 0 and a blank stand for the default drive.
  ASSERT_EQ(0, drives().freeSpace(0, free));
  EXPECT_EQ(".", fixed.asked) << "the default drive is the working directory";
  ASSERT_EQ(0, drives().freeSpace(' ', free));
  EXPECT_EQ(".", fixed.asked);
}

TEST_F(ServicesTest, ALetterWithNoFolderIsADriveThatIsNotReady) {
  // An empty list of media roots keeps a disk mounted on the host from answering for the letter.
  Drives noMedia{std::vector<std::string>{}};
  ScopedServices use({.drives = &noMedia});
  // The odd starting value shows that a failed call still sets the result to 0.
  uint64_t free = 99;
  EXPECT_EQ(ENODEV, drives().freeSpace('A', free));
  EXPECT_EQ(0u, free);
  EXPECT_EQ(152, codeForErrno(drives().checkWritable('A'), true)) << "Drive not ready";
  std::string path;
  EXPECT_EQ(ENODEV, drives().path("A:OVERVIEW.DAT", path));
  // A character that is no letter is an invalid argument, which is told apart from a letter with
  // nothing behind it.
  EXPECT_EQ(EINVAL, drives().freeSpace('1', free));
  setenv("PARVELLA_DRIVE_A", "", 1);
  EXPECT_EQ(ENODEV, drives().freeSpace('A', free)) << "an empty setting maps nothing";
}

// A and B with no variable are the user's removable media, by name across
// both roots; a variable still comes first, and no other letter is one.
TEST_F(ServicesTest, AAndBWithoutAVariableAreTheMountedRemovableMedia) {
  // Sorted by name the media are BACKUP, USB STICK and ZIP, so A is BACKUP although its root is
  // listed second, and B is USB STICK. ZIP gets no letter. AAA.TXT would sort first and take A if
  // files counted.
  fs::create_directories("media/user/USB STICK");
  fs::create_directories("run/user/BACKUP");
  fs::create_directories("run/user/ZIP");
  put("media/user/AAA.TXT", 10);  // a file there is no medium
  // The last root does not exist and is passed over without an error.
  Drives media({(dir_ / "media/user").string(), (dir_ / "run/user").string(), (dir_ / "missing").string()});
  ScopedServices use({.drives = &media});
  std::string folder;
  ASSERT_EQ(0, drives().folder('A', folder));
  EXPECT_EQ((dir_ / "run/user/BACKUP").string(), folder);
  ASSERT_EQ(0, drives().folder('b', folder));
  EXPECT_EQ((dir_ / "media/user/USB STICK").string(), folder);
  EXPECT_EQ(ENODEV, drives().folder('C', folder)) << "only A and B stand for media";
  EXPECT_EQ(0, drives().checkWritable('A'));
  std::string path;
  ASSERT_EQ(0, drives().path("A:OVERVIEW.DAT", path));
  EXPECT_EQ((dir_ / "run/user/BACKUP/OVERVIEW.DAT").string(), path);

  fs::create_directories("elsewhere");
  // Mapping A by variable does not move the media up: B remains the second medium, USB STICK.
  setenv("PARVELLA_DRIVE_A", (dir_ / "elsewhere").string().c_str(), 1);
  ASSERT_EQ(0, drives().folder('A', folder));
  EXPECT_EQ((dir_ / "elsewhere").string(), folder) << "the variable is taken before any medium";
  ASSERT_EQ(0, drives().folder('B', folder));
  EXPECT_EQ((dir_ / "media/user/USB STICK").string(), folder);

  unsetenv("PARVELLA_DRIVE_A");
  // ZIP goes along with BACKUP here. Otherwise it would be the first medium left and A would still
  // be ready.
  fs::remove_all("run");
  fs::remove_all("media/user/USB STICK");
  EXPECT_EQ(ENODEV, drives().folder('A', folder)) << "with the media taken out, the drive is not ready";
  EXPECT_EQ(152, codeForErrno(drives().checkWritable('B'), true));
}

TEST_F(ServicesTest, NamesOnADriveStandInItsFolder) {
  // The capacity is cut off before the name is joined to the folder. The test makes no such
  // folder, as path() is asked just for the name.
  setenv("PARVELLA_DRIVE_A", "/media/a:1440K", 1);
  std::string path;
  ASSERT_EQ(0, drives().path("A:OVERVIEW.DAT", path));
  EXPECT_EQ("/media/a/OVERVIEW.DAT", path);
  ASSERT_EQ(0, drives().path("a:x", path));
  EXPECT_EQ("/media/a/x", path);
  ASSERT_EQ(0, drives().path("OVERVIEW.DAT", path));
  EXPECT_EQ("OVERVIEW.DAT", path) << "a name without a drive stays in the working directory";
  std::string folder;
  ASSERT_EQ(0, drives().folder(0, folder));
  EXPECT_EQ(".", folder);
}

TEST_F(ServicesTest, AReadOnlyFolderIsAWriteProtectedDisk) {
  fs::create_directories("ro");
  fs::create_directories("rw");
  // Builds a mapping by hand, so the read-only mark can be set apart from the folder's own
  // permissions.
  auto folder = [](const char* name, bool readOnly = false) {
    DriveMapping d;
    d.folder = name;
    d.readOnly = readOnly;
    return d;
  };
  DriveTable table;
  table.map('A', folder("rw"));
  // The same writable folder as A, so the refusal can come from nothing but the mark.
  table.map('B', folder("rw", true));
  table.map('C', folder("missing"));
  // This one carries no mark; its mode, with no write bit for anybody, has to be enough. An access
  // test alone would pass for root.
  table.map('D', folder("ro"));
  ::chmod("ro", 0555);
  ScopedServices use({.drives = &table});
  EXPECT_EQ(0, drives().checkWritable('A'));
  EXPECT_EQ(150, codeForErrno(drives().checkWritable('B'), true)) << "Disk is write protected";
  EXPECT_EQ(152, codeForErrno(drives().checkWritable('C'), true));
  EXPECT_EQ(EROFS, drives().checkWritable('D')) << "nobody may write it, whoever runs the program";
  EXPECT_EQ(ENODEV, drives().checkWritable('E'));
  ::chmod("ro", 0755);
}

// The variable is read again at each call, so a changed setting counts without installing the
// budget anew. 1M is 1048576.
TEST_F(ServicesTest, TheSortMemoryIsTheSettingOrTheDefault) {
  EXPECT_EQ(kDefaultSortMemory, memoryBudget().sortMemory());
  setenv("PARVELLA_SORT_MEMORY", "200000", 1);
  EXPECT_EQ(200000u, memoryBudget().sortMemory());
  setenv("PARVELLA_SORT_MEMORY", "1M", 1);
  EXPECT_EQ(1048576u, memoryBudget().sortMemory());
  setenv("PARVELLA_SORT_MEMORY", "lots", 1);
  EXPECT_EQ(kDefaultSortMemory, memoryBudget().sortMemory()) << "no number: the default";
}

TEST_F(ServicesTest, AChildProcessRunsWithoutAShellAndGivesItsExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // After -c and the script, the shell takes "sh" as its $0 and counts the rest, so $# is 3. Had a
  // command line been pasted together, the blank, the semicolon and $(x) would have changed that.
  // A child ended by a signal gives 128 plus its number, as shells do: 128 + 15 = 143 for SIGTERM.
  const Case cases[] = {
      {{"-c", "exit 7"}, 7},
      {{"-c", "exit $#", "sh", "a b", "c;d", "$(x)"}, 3},  // every argument reaches it whole
      {{"-c", "kill -TERM $$"}, 128 + SIGTERM},
      {{"-c", "true"}, 0},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(0, childProcesses().run("/bin/sh", c.args, status)) << c.args[1];
    EXPECT_EQ(c.status, status) << c.args[1];
  }
  EXPECT_EQ(4, m.suspends()) << "the terminal is handed over for every run";
  EXPECT_EQ(4, m.resumes());
}

TEST_F(ServicesTest, AProgramThatCannotStartIsAnErrorOfItsOwn) {
  int status = -1;
  EXPECT_EQ(ENOENT, childProcesses().run(dir_ / "PARVOSRT", {}, status));
  EXPECT_EQ(ENOENT, childProcesses().run("/bin/sh;true", {}, status)) << "the path is a path, not a command";
  // A file made by a stream has no execute permission, so it is found but cannot be started:
  // EACCES, not ENOENT.
  put("NOTEXEC", 10);
  EXPECT_EQ(EACCES, childProcesses().run((dir_ / "NOTEXEC").string(), {}, status));
  EXPECT_EQ(m.suspends(), m.resumes()) << "the terminal is taken back after a failed start";
}

// The programs installed with this one are looked for beside it first, then
// in the installation's program folder, and never in the working directory.
TEST_F(ServicesTest, InstalledProgramFoldersLeaveOutTheWorkingDirectory) {
  const std::vector<std::string> folders = installedProgramFolders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(runningProgramFolder(), folders.front());
  EXPECT_LE(folders.size(), 2u);
  for (const std::string& folder : folders) {
    EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
    // Both sides are resolved through links before they are compared, and weakly_canonical also
    // accepts a folder that does not exist.
    EXPECT_NE(fs::weakly_canonical(dir_), fs::weakly_canonical(folder)) << folder;
  }
}

TEST_F(ServicesTest, TheChildProcessTwinPlaysTheProgramWithTheTerminalHandedOver) {
  HeadlessChildProcesses twin;
  ScopedServices use({.processes = &twin});
  // Starts at -1, a value that would remain if the callback were not run. During the run one
  // suspend has no resume yet, so the difference is 1.
  int suspendedDuringRun = -1;
  twin.setProgram([&](const std::string&, const std::vector<std::string>&, int& status) {
    suspendedDuringRun = m.suspends() - m.resumes();
    status = 9;
    return 0;
  });
  int status = 0;
  EXPECT_EQ(0, childProcesses().run("PARVOSRT", {"x"}, status));
  EXPECT_EQ(9, status);
  EXPECT_EQ(1, suspendedDuringRun);
  EXPECT_EQ(1, m.resumes());
  ASSERT_EQ(1u, twin.runs().size());
  EXPECT_EQ("PARVOSRT", twin.runs()[0].path);
  EXPECT_EQ(std::vector<std::string>{"x"}, twin.runs()[0].args);
}

}  // namespace

// The signals the program ignores on the terminal are not ignored in the
// programs it runs: a child that sends itself SIGPIPE ends by it.
TEST(RealChildProcesses, RunWithoutTheSignalsThisProgramIgnores) {
  // An ignored signal stays ignored across exec, while a handler is reset. SIGPIPE is therefore
  // ignored here on purpose: if the child inherited that, its kill would do nothing and it would
  // reach exit 0.
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  int exitStatus = -1;
  const int err = realChildProcesses().run("/bin/sh", {"-c", "kill -PIPE $$; exit 0"}, exitStatus);
  // Put back before the checks, since a failing ASSERT leaves the test at once.
  sigaction(SIGPIPE, &saved, nullptr);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(exitStatus, 128 + SIGPIPE);
}
