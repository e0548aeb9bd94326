/*
 * Writes the demo data into a new or empty folder and removes its own files again if a step fails.
 * writeDemoFolder makes the folder and looks for entries before writeFiles starts. The two share
 * the list of paths, which tells the catch clause what to erase.
 */
#include "datatool/demo_folder.h"

#include <vector>

#include "datatool/demo_data.h"
#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"

namespace datatool {

namespace {

// The main menu's colours, as the colour dialog writes them at the first
// start when Enter takes every default.
const char* const kDefaultColorLines[] = {"Main Menu", "15", "1", "15", "11", "4", "15", "1",
                                          "10",        "1",  "4", "11", "15", "2", "1"};

void check(int err, bool writing) {
  if (err != 0) platform::raiseRunTimeError(platform::codeForErrno(err, writing));
}

// Writes each record's memory as it stands, so Record has to be a flat type laid out exactly as
// the file is.
template <typename Record>
void writeRecords(const std::string& path, const std::vector<Record>& records) {
  platform::RecordFile file(sizeof(Record));
  file.assign(path);
  file.rewrite();
  for (const Record& r : records) file.write(&r);
  file.close();
}

void writeColorFile(const std::string& path) {
  platform::TextFile file;
  file.assign(path);
  file.rewrite();
  for (const char* line : kDefaultColorLines) file.writeLine(line);
  file.close();
}

void writePlayer(const std::string& path, const DemoPlayer& player) {
  platform::RecordFile file(kSlotSize);
  file.assign(path);
  file.rewrite();
  for (int slot = 0; slot < kPlayerFileSlots; ++slot) file.write(player.bytes.data() + slot * kSlotSize);
  file.close();
}

void writeFiles(const std::string& folder, std::vector<std::string>& written) {
  const DemoFolder demo = demoFolder();
  const auto in = [&](const std::string& name) {
    // The path is listed before its file is created, so a file that fails halfway through is
    // erased too.
    written.push_back(folder + "/" + name);
    return written.back();
  };
  writeColorFile(in("PARVELLA.CNF"));
  writeRecords(in("OVERVIEW.DAT"), demo.overviews);
  writeRecords(in("COURSE.DAT"), demo.directory);
  for (const DemoPlayer& p : demo.players) writePlayer(in(p.fileName), p);
}

}  // namespace

DemoOutcome writeDemoFolder(const std::string& folder) {
  check(platform::makeFolder(folder), true);
  std::vector<std::string> names;
  check(platform::folderNames(folder, names), false);
  // Tested before anything is written, so the clean-up below can only meet files this call set out
  // to write.
  if (!names.empty()) return DemoOutcome::NotEmpty;
  std::vector<std::string> written;
  try {
    writeFiles(folder, written);
  } catch (...) {
    for (const std::string& path : written) platform::eraseFileQuietly(path);
    // Passes on the error that stopped the writing, once the files are gone.
    throw;
  }
  return DemoOutcome::Written;
}

}  // namespace datatool
