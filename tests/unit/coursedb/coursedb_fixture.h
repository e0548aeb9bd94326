#pragma once
// A course-database module made ready on the headless machine: the colour
// file with the module defaults, the database file written from records,
// the module state started, and a file system that counts what the engine
// asks of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "directory/directory.h"
#include "file_bytes.h"
#include "overview/overview.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/screen/crt.h"
#include "platform/screen/headless.h"
#include "scripted_keys.h"
#include "tests/support/temp_folder.h"
#include "toolkit/clock.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

// Passes every call on to the real file system, counting reads, writes,
// seeks and size queries and noting the byte offset of every read; the free
// space is the same figure on every machine.
class CountingFileSystem : public platform::FileSystemWrapper {
 public:
  CountingFileSystem() : FileSystemWrapper(platform::realFileSystem()) {}
  int reads = 0, seeks = 0, sizes = 0, writes = 0;
  std::vector<int64_t> readOffsets;
  std::function<void()> onRead;  // runs before every read
  uint64_t freeBytes = 1457664;
  void clear() {
    reads = seeks = sizes = writes = 0;
    readOffsets.clear();
  }
  int calls() const { return reads + seeks + sizes + writes; }

  int read(int handle, void* buffer, size_t n, size_t& got) override {
    ++reads;
    if (onRead) onRead();
    readOffsets.push_back(at_[handle]);
    int err = target().read(handle, buffer, n, got);
    at_[handle] += static_cast<int64_t>(got);
    return err;
  }
  int write(int handle, const void* buffer, size_t n) override {
    ++writes;
    at_[handle] += static_cast<int64_t>(n);
    return target().write(handle, buffer, n);
  }
  int seek(int handle, int64_t offset) override {
    ++seeks;
    at_[handle] = offset;
    return target().seek(handle, offset);
  }
  int size(int handle, int64_t& bytes) override {
    ++sizes;
    return target().size(handle, bytes);
  }
  int freeSpace(const std::string&, uint64_t& bytes) override {
    bytes = freeBytes;
    return 0;
  }

 private:
  std::map<int, int64_t> at_;
};

// The colour file as a course module writes it with its defaults.
inline std::string moduleColorFile(const std::string& title) {
  std::string s = title + "\r\n";
  for (int v : {15, 1, 15, 11, 4, 15, 1, 0, 7, 4, 11, 15, 2, 1}) s += std::to_string(v) + "\r\n";
  return s;
}

template <class Record>
std::string bytesOf(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

template <class Record>
Record recordFrom(const std::string& bytes, int number) {  // number from 1
  Record r;
  std::memcpy(&r, bytes.data() + (number - 1) * sizeof(Record), sizeof(Record));
  return r;
}

inline OverviewRecord overviewNamed(const std::string& name) {
  OverviewRecord r{};
  r.courseName.set(name);
  return r;
}

inline DirectoryRecord directoryNamed(const std::string& name) {
  DirectoryRecord r{};
  r.courseName.set(name);
  return r;
}

// Keys of a script: characters as they are, extended keys as 0x100 + scan.
namespace dbkeys {
constexpr int kF1 = 0x100 + 59, kF3 = 0x100 + 61, kF4 = 0x100 + 62, kF5 = 0x100 + 63, kF6 = 0x100 + 64,
              kF7 = 0x100 + 65, kF8 = 0x100 + 66, kF9 = 0x100 + 67, kUp = 0x100 + 72, kDown = 0x100 + 80;
constexpr int kTab = 9, kEnter = 13, kEsc = 27;
}  // namespace dbkeys

// The headless machine, with a look at the screen whenever the program
// lets time pass: the one-second messages are shown during such a wait.
class WatchingMachine : public platform::HeadlessMachine {
 public:
  std::function<void(int ms)> onSleep;
  std::function<void(const platform::VideoPage&)> onPresent;  // what reaches the display
  void sleep(int ms) override {
    if (onSleep) onSleep(ms);
    HeadlessMachine::sleep(ms);
  }
  void present(const platform::VideoPage& page) override {
    if (onPresent) onPresent(page);
    HeadlessMachine::present(page);
  }
};

class CourseDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initWindowStack();
    saved_ = activeScreen();
    clockState() = ClockState{};
    savedServices_ = platform::replaceServices({.files = &fs});
  }
  void TearDown() override {
    platform::restoreServices(savedServices_);
    databaseState() = DatabaseModuleState{};
    setActiveScreen(saved_);
  }

  std::string at(int column, int row, int length) const { return m.text(column, row, length); }
  uint8_t attr(int column, int row) const { return m.attrAt(column, row); }

  // From now on, the text at this place whenever the program waits a while
  // (the one-second messages) goes into `messages`.
  void watchMessages(int column, int row, int length) {
    m.onSleep = [this, column, row, length](int) { messages.push_back(at(column, row, length)); };
  }

  template <class Record>
  void writeRecords(const std::string& fileName, const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& r : records) bytes += bytesOf(r);
    writeBytes(fileName, bytes);
  }

  // The module started on the profile (its file opened, its colours read)
  // and its screen drawn, as the menu loop finds it.
  void startModule(const DatabaseProfile& profile) {
    writeBytes("PARVELLA.CNF", moduleColorFile(profile.title));
    startDatabaseModule(profile);
    drawDatabaseFrame();
    showDatabaseStatus();
    seekRecord(0);
    fs.clear();
  }

  void type(const std::vector<int>& script) { typeScript(m, script); }

  int recordNumberShown() const { return std::stoi(at(73, 3, 5)); }

  WatchingMachine m;
  CountingFileSystem fs;
  ScreenContext saved_;
  platform::Services savedServices_;
  testsupport::WorkingFolder work_{"parvella-coursedb"};
  std::vector<std::string> messages;
};
