// Every file operation of the program's main tasks, failed in turn with each
// of the errors a full, broken, forbidden or read-only disk gives: the
// report with the error's code, the module started afresh after Enter, and
// the files on the disk whole (as they were, or as the task leaves them).
// A new task is one row of kTasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "coursedb/database.h"
#include "directory/directory.h"
#include "file_bytes.h"
#include "formats/player_file.h"
#include "headless_fixture.h"
#include "overview/overview.h"
#include "platform/files/drives.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "shell/main_state.h"
#include "shell/modules.h"
#include "shell/recovery.h"
#include "tests/support/temp_folder.h"
#include "toolkit/screen.h"

namespace {

constexpr int kF3 = 0x100 + 61, kF6 = 0x100 + 64, kF7 = 0x100 + 65, kF8 = 0x100 + 66, kF9 = 0x100 + 67,
              kDown = 0x100 + 80;
constexpr int kEnter = 13, kEsc = 27;

// Names each call it passes on by what it does and the file it concerns,
// so that a failure that goes unreported can be told.
class CallLog : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  std::vector<std::string> calls;

  int open(const std::string& name, Mode mode, int& handle) override {
    calls.push_back("open " + name + (mode == Mode::ReadOnly ? " to read" : ""));
    const int err = target().open(name, mode, handle);
    if (err == 0) names_[handle] = name + (mode == Mode::ReadOnly ? " to read" : "");
    return err;
  }
  int read(int h, void* buffer, size_t n, size_t& got) override {
    calls.push_back("read " + names_[h]);
    return target().read(h, buffer, n, got);
  }
  int write(int h, const void* buffer, size_t n) override {
    calls.push_back("write " + names_[h]);
    return target().write(h, buffer, n);
  }
  int seek(int h, int64_t offset) override {
    calls.push_back("seek " + names_[h]);
    return target().seek(h, offset);
  }
  int size(int h, int64_t& bytes) override {
    calls.push_back("size " + names_[h]);
    return target().size(h, bytes);
  }
  int truncate(int h, int64_t bytes) override {
    calls.push_back("truncate " + names_[h]);
    return target().truncate(h, bytes);
  }
  int close(int h) override {
    calls.push_back("close " + names_[h]);
    return target().close(h);
  }
  int remove(const std::string& name) override {
    calls.push_back("remove " + name);
    return target().remove(name);
  }
  int rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename " + from + " " + to);
    return target().rename(from, to);
  }
  int sync(int h) override {
    calls.push_back("sync " + names_[h]);
    return target().sync(h);
  }
  int replace(const std::string& from, const std::string& to) override {
    calls.push_back("replace " + from + " " + to);
    return target().replace(from, to);
  }
  int lock(int h) override {
    calls.push_back("lock " + names_[h]);
    return target().lock(h);
  }
  int isNamedBy(int h, const std::string& name, bool& named) override {
    calls.push_back("name of " + names_[h]);
    return target().isNamedBy(h, name, named);
  }
  int freeSpace(const std::string& folder, uint64_t& bytes) override {
    calls.push_back("freeSpace");
    return target().freeSpace(folder, bytes);
  }

 private:
  std::map<int, std::string> names_;
};

// Calls whose failure goes unreported by their nature: the free space (shown
// as 0), the tests whether a file exists (a file opened to read and closed:
// a colour file not found is made anew in the dialog, a player not found is
// asked whether new, a diskette file not found asks for another disk, where
// the user can try again or give up with Esc; the size of a diskette's old
// file, which only counts as free space), and reads (a read-ahead block that fails gives way to
// reading the one record asked for). What they lead to must still leave the
// files whole.
bool testsQuietly(const std::string& call) {
  const std::string toRead = " to read";
  return call == "freeSpace" || call.rfind("read ", 0) == 0 ||
         (call.size() > toRead.size() && call.substr(call.size() - toRead.size()) == toRead);
}

// A colour file of 15 whole lines, as the dialog writes one anew where the
// old one could not be seen.
bool wholeColourFile(const std::optional<std::string>& bytes) {
  if (!bytes) return false;
  size_t lines = 0;
  for (size_t at = 0; (at = bytes->find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines == 15 && bytes->size() >= 2 && bytes->substr(bytes->size() - 2) == "\r\n";
}

std::string colorFile(const std::string& title) {
  std::string s = title + "\r\n";
  for (int v : {15, 1, 15, 11, 4, 15, 1, 0, 7, 4, 11, 15, 2, 1}) s += std::to_string(v) + "\r\n";
  return s;
}

std::string overviews(std::initializer_list<const char*> names) {
  std::string bytes;
  for (const char* n : names) {
    OverviewRecord r{};
    r.courseName.set(n);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

std::string directories(std::initializer_list<const char*> names) {
  std::string bytes;
  for (const char* n : names) {
    DirectoryRecord r{};
    r.courseName.set(n);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

struct Task {
  const char* name;
  std::map<std::string, std::string> files;  // on the disk before; these must stay whole
  std::vector<int> before;                   // keys from the main menu to the task's start
  std::vector<int> keys;                     // the task itself, ending in its module's menu
  int module;                                // the module it runs in
  const char* moduleTitle;                   // at (5, 5) of the module's screen
  bool colourDialog = false;                 // the task itself opens the colour dialog
  // Where the module's first screen shows its title, and the keys from
  // there to its menu, where they are not the same.
  int titleColumn = 5, titleRow = 5;
  std::vector<int> toMenu = {};
  // The task's key before which drive A is given the second diskette
  // (-1: one diskette), and files that must not be left behind.
  int secondDisketteAt = -1;
  std::vector<std::string> leftBehind = {};
};

const char* const kOverviewTitle = "  Course Overview and Costs";
const char* const kDirectoryTitle = "  Golf Course Directory";
const char* const kNamePrompt = "      What is your name? (First and Last)";

std::string deletedOverview() {
  OverviewRecord r{};
  r.courseName.set(" ");
  r.proShop.set(" ");
  r.clubHouse.set(" ");
  for (auto& line : r.comments) line.set(" ");
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// The records of a diskette's old backup, and the files a backup or a
// restore must not leave behind.
std::string oldBackup(const char* name) { return overviews({name}); }
const std::vector<std::string> kWorkFiles = {"SCATCH.DAT", "diskA/OVERVIEW.$$$", "diskB/OVERVIEW.$$$"};

std::string playerFileOf(char fill) {  // a whole file of 22 records of 15 bytes
  return std::string(22 * 15, fill);
}

// A player's file with a full ring turned past its start: 24 rounds added,
// the oldest of the 20 kept in slot 5, where the next one goes.
std::string fullRingPlayerFile() {
  std::array<uint8_t, kPlayerFileBytes> bytes = newPlayerFileBytes();
  PlayerFileContents contents = *decodePlayerFile(bytes);
  for (int i = 1; i <= 24; ++i) addRound(contents, scoreRecordOf("24/05/" + std::to_string(i), 70 + i, 72));
  encodePlayerFile(contents, bytes);
  return std::string(bytes.begin(), bytes.end());
}

const std::vector<Task>& tasks() {
  // clang-format off
  static const std::vector<Task> rows = {
      {"opening a module", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})}},
       {}, {kEnter}, 1, kOverviewTitle},
      {"opening a module on a new database", {{"PARVELLA.CNF", colorFile("Main Menu")}},
       {kDown}, {kEnter}, 2, kDirectoryTitle},
      {"adding a record", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})}},
       {kEnter}, {kF9, 'N', 'E', 'W', kEsc, 'n'}, 1, kOverviewTitle},
      {"adding to the directory", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"COURSE.DAT", directories({"A"})}},
       {kDown, kEnter}, {kF9, 'N', 'E', 'W', kEsc, 'n'}, 2, kDirectoryTitle},
      {"changing a record", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})}},
       {kEnter}, {kF8, '+', 'C', 'y', 'X', kEsc, kEsc, 'y'}, 1, kOverviewTitle},
      {"the colour save", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A"})}},
       {kEnter}, {kF3, '1', kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter},
       1, kOverviewTitle, true},
      {"shrink", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A"}) + deletedOverview() + overviews({"B"})}},
       {kEnter}, {kF6, 'y', ' '}, 1, kOverviewTitle},
      {"the player file", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"ANNAANNA.dat", playerFileOf('\0')}},
       {kDown, kDown, kEnter}, {'A', 'N', 'N', 'A', kEnter}, 3, kNamePrompt, false, 15, 9, {'A', 'N', 'N', 'A', kEnter}},
      {"a round added to a full ring", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"ANNAANNA.dat", fullRingPlayerFile()}},
       {kDown, kDown, kEnter, 'A', 'N', 'N', 'A', kEnter}, {kDown, kEnter, '9', kEsc, 'n'}, 3, kNamePrompt, false, 15, 9,
       {'A', 'N', 'N', 'A', kEnter}, -1, {"ANNAANNA.$$$"}},
      {"backup", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})},
                  {"diskA/OVERVIEW.DAT", oldBackup("OLD")}},
       {kEnter}, {kF7, 't', 'a', ' '}, 1, kOverviewTitle, false, 5, 5, {}, -1, kWorkFiles},
      {"backup over two diskettes", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})},
                                     {"diskA/OVERVIEW.DAT", oldBackup("OLD")}, {"diskB/OVERVIEW.DAT", oldBackup("OLD2")}},
       {kEnter}, {kF7, 't', 'a', ' ', ' '}, 1, kOverviewTitle, false, 5, 5, {}, 4, kWorkFiles},
      {"restore added from one diskette", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})},
                                           {"diskA/OVERVIEW.DAT", overviews({"C", "D"})}},
       {kEnter}, {kF7, 'f', 'a', 'a', ' ', kEsc, 'n'}, 1, kOverviewTitle, false, 5, 5, {}, -1, kWorkFiles},
      {"restore added from two diskettes", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A"})},
                                            {"diskA/OVERVIEW.DAT", overviews({"C"})}, {"diskB/OVERVIEW.DAT", overviews({"D"})}},
       {kEnter}, {kF7, 'f', 'a', 'a', ' ', ' ', kEsc, 'n'}, 1, kOverviewTitle, false, 5, 5, {}, 5, kWorkFiles},
      {"restore anew from one diskette", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A", "B"})},
                                          {"diskA/OVERVIEW.DAT", overviews({"C", "D"})}},
       {kEnter}, {kF7, 'f', 'n', 'y', 'a', ' ', kEsc, 'n'}, 1, kOverviewTitle, false, 5, 5, {}, -1, kWorkFiles},
      {"restore anew from two diskettes", {{"PARVELLA.CNF", colorFile("Main Menu")}, {"OVERVIEW.DAT", overviews({"A"})},
                                           {"diskA/OVERVIEW.DAT", overviews({"C"})}, {"diskB/OVERVIEW.DAT", overviews({"D"})}},
       {kEnter}, {kF7, 'f', 'n', 'y', 'a', ' ', ' ', kEsc, 'n'}, 1, kOverviewTitle, false, 5, 5, {}, 6, kWorkFiles},
  };
  // clang-format on
  return rows;
}

struct Fault {
  int err;
  std::set<int> codes;  // the codes it may be reported with (EIO: 100 reading, 101 writing)
  size_t partialWrite;  // bytes a failing write still puts on the disk
} const kFaults[] = {{ENOSPC, {101}, 200}, {EIO, {100, 101}, 200}, {EACCES, {5}, 0}, {EROFS, {150}, 0}};

// What one run saw.
struct Outcome {
  bool finished = false;  // the program ended through its exit screen
  bool reported = false;
  int code = 0;
  bool restarted = false;  // the module's screen afresh after the report
  int calls = 0;           // file calls of the task, when it ran through
  std::string failedCall;
  bool askedAgain = false;  // for another diskette, its file not seen
  bool turnedAway = false;  // the file open in another copy: the main menu back
};

class FaultMatrixTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    posix = platform::makePosixFileSystem();
    faulty = std::make_unique<platform::FaultInjectingFileSystem>(*posix);
    log = std::make_unique<CallLog>(*faulty);
    services = std::make_unique<platform::ScopedServices>(platform::Services{.files = log.get(), .drives = &drives});
  }
  void TearDown() override {
    services.reset();
    moduleEntries() = ModuleEntries{};
    databaseState() = DatabaseModuleState{};
    HeadlessTest::TearDown();
  }

  void type(int k) {
    if (k >= 0x100) m.extended(k - 0x100);
    else m.key(k);
  }
  void typeAll(const std::vector<int>& keys) {
    for (int k : keys) type(k);
  }

  bool reportShown() const { return at(11, 12, 11) == " Code    = "; }
  bool colourDialogShown() const { return at(2, 6, 20) == " Changing the Colors"; }
  bool eraseWarningShown() const {
    for (int row = 6; row <= 20; ++row)
      if (at(11, row, 8) == "WARNING!") return true;
    return false;
  }
  bool openElsewhereShown() const {
    return at(11, 11, 59).find(" is open in another copy of the program.") != std::string::npos;
  }
  bool anotherDiskAsked() const {
    for (int row = 6; row <= 20; ++row)
      if (at(11, row, 39) == " Insert new disk or press ESC to abort.") return true;
    return false;
  }

  // Drive A holding the diskette in the folder, of that many bytes.
  void insertDiskette(const char* folder, uint64_t capacity) {
    platform::DriveMapping a;
    a.folder = folder;
    a.capacity = capacity;
    drives.map('A', a);
  }

  // Types the task's key `i` and those after it one at a time, looking after
  // each at what the program shows.
  void step(const Task& task, size_t i, Outcome& out) {
    if (reportShown()) {
      out.reported = true;
      out.code = std::stoi(at(22, 12, 5));
      type(kEnter);
      m.pause([this, &task, &out] {
        out.restarted =
            mainState().currentModule == task.module &&
            at(task.titleColumn, task.titleRow, static_cast<int>(strlen(task.moduleTitle))) == task.moduleTitle;
        typeAll(task.toMenu);
        leave();
      });
      return;
    }
    if (openElsewhereShown()) {  // a lock refused: as if another copy held the file
      out.turnedAway = true;
      typeAll({' ', kEsc, 'y'});
      return;
    }
    if (at(17, 11, 33) == "Is this person a new user ? (Y/N)") {  // the player's file was not seen
      type('y');
      m.pause([this, &task, i, &out] { step(task, i, out); });
      return;
    }
    if (!task.colourDialog && colourDialogShown()) {  // the colour file was not found: its values kept
      for (int n = 0; n < 11; ++n) type(kEnter);
      m.pause([this, &task, i, &out] { step(task, i, out); });
      return;
    }
    if (!out.askedAgain && anotherDiskAsked()) {  // the diskette file was not seen: the user's key again
      out.askedAgain = true;                      // (one failing call: seen the second time)
      type(i > 0 ? task.keys[i - 1] : ' ');
      m.pause([this, &task, i, &out] { step(task, i, out); });
      return;
    }
    if (i > 0 && i < task.keys.size() && task.keys[i - 1] == 'n' && task.keys[i] == 'y' && !eraseWarningShown()) {
      step(task, i + 1, out);  // the database was not seen: no warning to answer
      return;
    }
    if (i < task.keys.size()) {
      if (static_cast<int>(i) == task.secondDisketteAt) insertDiskette("diskB", 1457664);
      type(task.keys[i]);
      m.pause([this, &task, i, &out] { step(task, i + 1, out); });
      return;
    }
    out.calls = static_cast<int>(log->calls.size());
    leave();
  }
  void leave() { typeAll({kEsc, 'y', kEsc, 'y'}); }

  // The task from a fresh start on its files, with file call `failAt` of
  // the task (0: none) failing with err.
  // `plant` runs once the task's files are on the disk.
  Outcome run(
      const Task& task, int failAt, int err, size_t partialWrite = 0, const std::function<void()>& plant = [] {}) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    std::filesystem::create_directory("diskA");
    std::filesystem::create_directory("diskB");
    // A backup over two diskettes fills the first with one record.
    insertDiskette("diskA", task.secondDisketteAt >= 0 ? sizeof(OverviewRecord) + 1000 : 1457664);
    for (const auto& [name, bytes] : task.files) writeBytes(name, bytes);
    plant();
    initWindowStack();
    moduleEntries() = ModuleEntries{};
    databaseState() = DatabaseModuleState{};
    loadDefaults();
    registerModules();
    faulty->failCall(0, 0);
    faulty->setPartialWrite(partialWrite);
    Outcome out;
    typeAll(task.before);
    m.pause([this, &task, failAt, err, &out] {
      faulty->failCall(failAt, err);
      log->calls.clear();
      step(task, 0, out);
    });
    try {
      runUnderRecovery();
      out.finished = mainState().exitScreenShown;
    } catch (const platform::ScriptExhausted&) {
      out.finished = false;
    }
    if (failAt > 0 && failAt <= static_cast<int>(log->calls.size()))
      out.failedCall = log->calls[static_cast<size_t>(failAt - 1)];
    return out;
  }

  std::map<std::string, std::optional<std::string>> filesNow(const Task& task) const {
    std::map<std::string, std::optional<std::string>> now;
    std::set<std::string> names;
    for (const auto& [name, bytes] : task.files) names.insert(name);
    for (const std::string& name : task.leftBehind) names.insert(name);
    for (const char* name : {"OVERVIEW.DAT", "COURSE.DAT", "PARVELLA.CNF", "ANNAANNA.dat"}) names.insert(name);
    for (const std::string& name : names)
      now[name] = std::filesystem::exists(name) ? std::optional(fileBytes(name)) : std::nullopt;
    return now;
  }

  std::unique_ptr<platform::FileSystem> posix;
  std::unique_ptr<platform::FaultInjectingFileSystem> faulty;
  std::unique_ptr<CallLog> log;
  platform::DriveTable drives;
  std::unique_ptr<platform::ScopedServices> services;
};

TEST_F(FaultMatrixTest, EveryCallOfEveryTaskFailedInTurn) {
  for (const Task& task : tasks()) {
    SCOPED_TRACE(task.name);
    const Outcome clean = run(task, 0, 0);
    ASSERT_TRUE(clean.finished);
    ASSERT_FALSE(clean.reported);
    ASSERT_GT(clean.calls, 0);
    const auto whole = filesNow(task);  // as the task leaves them
    std::map<std::string, std::optional<std::string>> old;
    for (const auto& [name, bytes] : whole)
      old[name] = task.files.count(name) ? std::optional(task.files.at(name)) : std::nullopt;

    int reports = 0;
    for (int call = 1; call <= clean.calls; ++call) {
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE(testing::Message() << "call " << call << " with errno " << fault.err);
        const Outcome out = run(task, call, fault.err, fault.partialWrite);
        reports += out.reported;
        SCOPED_TRACE(out.failedCall);
        EXPECT_TRUE(out.finished) << "the program ran on to its exit";
        if (out.reported) {
          EXPECT_TRUE(fault.codes.count(out.code)) << "reported with code " << out.code;
          EXPECT_TRUE(out.restarted) << "the module afresh after the report";
        } else if (out.turnedAway) {
          EXPECT_EQ(EACCES, fault.err) << "only a lock another copy holds turns the user away";
          EXPECT_EQ(0, out.failedCall.rfind("lock ", 0)) << "turned away by another call than the lock";
        } else {
          EXPECT_TRUE(testsQuietly(out.failedCall)) << "a failure that went unreported";
        }
        for (const auto& [name, bytes] : filesNow(task)) {
          const bool newColours = name == "PARVELLA.CNF" && wholeColourFile(bytes);
          EXPECT_TRUE(bytes == old.at(name) || bytes == whole.at(name) || newColours)
              << name << " is neither as it was nor as the task leaves it";
        }
      }
    }
    EXPECT_GT(reports, 0);
  }
}

// A folder outside the test's own, which no task has any business in.
class LinkedFilesTest : public FaultMatrixTest {
 protected:
  std::vector<std::string> outsideNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(outside)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The bytes of the files a task keeps, by their names.
  std::map<std::string, std::optional<std::string>> keptFiles(const Task& task) const {
    std::map<std::string, std::optional<std::string>> now;
    std::set<std::string> names = {"OVERVIEW.DAT", "COURSE.DAT", "PARVELLA.CNF", "ANNAANNA.dat"};
    for (const auto& [name, bytes] : task.files) names.insert(name);
    for (const std::string& name : names)
      now[name] = std::filesystem::exists(name) ? std::optional(fileBytes(name)) : std::nullopt;
    return now;
  }
  // The names whose bytes differ between two sets of kept files.
  static std::string differing(const std::map<std::string, std::optional<std::string>>& a,
                               const std::map<std::string, std::optional<std::string>>& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
      if (!b.count(name) || b.at(name) != bytes) names += name + " ";
    return names;
  }
  const testsupport::TempFolder outsideFolder{"parvella-outside"};
  const std::string outside = outsideFolder.path();
};

// Every work name held by a link to a file outside the data folder, as a
// killed run could leave it or someone could plant it, for every task: the
// file outside stays as it was, and the task leaves its files as it does
// without the link.
TEST_F(LinkedFilesTest, NoTaskWritesThroughALinkUnderAWorkName) {
  const char* const workNames[] = {"PARVELLA.$$$", "SCATCH.DAT",         "CRATCH.DAT",
                                   "OVERVIEW.$$$", "COURSE.$$$",         "ANNAANNA.$$$",
                                   "sort.dat",     "diskA/OVERVIEW.$$$", "diskB/OVERVIEW.$$$"};
  const std::string victim = outside + "/VICTIM";
  for (const Task& task : tasks()) {
    SCOPED_TRACE(task.name);
    ASSERT_TRUE(run(task, 0, 0).finished);
    const auto whole = keptFiles(task);
    for (const char* work : workNames) {
      SCOPED_TRACE(work);
      writeBytes(victim, "precious");
      const Outcome out = run(task, 0, 0, 0, [&] { std::filesystem::create_symlink(victim, work); });
      EXPECT_TRUE(out.finished);
      EXPECT_FALSE(out.reported);
      EXPECT_EQ("precious", fileBytes(victim));
      EXPECT_EQ("", differing(whole, keptFiles(task))) << "the files differ from the task's own";
      EXPECT_EQ(outsideNames(), std::vector<std::string>{"VICTIM"});
    }
  }
}

// Every file a task keeps (a database, the colour file, the player's file,
// a diskette file) kept by the user as a link to a file outside the data
// folder: after the task it is still that link, the file it leads to holds
// what the task leaves, and no work file is left beside it. A diskette's
// file that a backup writes is the exception: the link itself is replaced
// by the new file, and the file it led to stays as it was.
TEST_F(LinkedFilesTest, AFileKeptAsALinkStaysALink) {
  for (const Task& task : tasks()) {
    SCOPED_TRACE(task.name);
    ASSERT_TRUE(run(task, 0, 0).finished);
    const auto whole = keptFiles(task);
    for (const auto& [name, bytes] : task.files) {
      SCOPED_TRACE(name);
      // A drive's free space is its capacity less the files in its folder:
      // a diskette file kept elsewhere would never fill the first diskette.
      if (task.secondDisketteAt >= 0 && name.rfind("disk", 0) == 0) continue;
      std::string flat = name;
      std::replace(flat.begin(), flat.end(), '/', '_');
      const std::string target = outside + "/" + flat;
      std::filesystem::remove(target);
      const Outcome out = run(task, 0, 0, 0, [&, name = name] {
        std::filesystem::rename(name, target);
        std::filesystem::create_symlink(target, name);
      });
      EXPECT_TRUE(out.finished);
      EXPECT_FALSE(out.reported);
      const bool backedUpOnto = name.rfind("disk", 0) == 0 && std::string(task.name).rfind("backup", 0) == 0;
      EXPECT_EQ(!backedUpOnto, std::filesystem::is_symlink(name)) << "a link stays a link but on a diskette written";
      if (backedUpOnto) {
        EXPECT_EQ(bytes, fileBytes(target)) << "the file a diskette's link led to untouched";
      }
      EXPECT_EQ("", differing(whole, keptFiles(task))) << "the files differ from the task's own";
      EXPECT_EQ(outsideNames(), std::vector<std::string>{flat}) << "no work file left beside the target";
      std::filesystem::remove(target);
    }
  }
}

}  // namespace
