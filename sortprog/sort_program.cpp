// The sort program's flow: open the database, feed its records to the
// engine, write them back in order, report the result.
#include "sortprog/sort_program.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/files/work_files.h"
#include "sortprog/engine.h"
#include "sortprog/leftover_work_files.h"

namespace {

constexpr const char* kTwoLines = "\xC4\xC4";  // two single horizontal lines
constexpr int kNameCapacity = 50;
constexpr int kInputCountRow = 7;
constexpr int kOutputCountRow = 12;
constexpr size_t kOutputBatchBytes = 1 << 20;
// Record numbers are 16-bit: a database holds at most this many records.
constexpr int64_t kMostRecords = 32767;
// The exit code of a database refused for its size: the engine's code for
// too many items.
constexpr int kTooManyRecordsExit = kSortTooManyItems;

// The sorted file, written under the work name beside the database (or
// beside the file a database kept as a link leads to). Whatever ends the
// run before it takes the database's place, the file is closed and then
// removed.
struct SortedFile {
  explicit SortedFile(const SortProgram& program)
      : replacement(program.databaseFile, platform::workNameFor(program.databaseFile)), file(program.recordSize) {}
  platform::FileReplacement replacement;
  platform::RecordFile file;
};

struct SortProgramState {
  const SortProgram* program = nullptr;
  SortDisplay* display = nullptr;
  std::unique_ptr<platform::RecordFile> input;  // open to the end of the run
  SortedFile* sorted = nullptr;                 // while the records are sorted
  std::vector<uint8_t> record;
  int32_t records = 0;  // in the database when it was opened
};

SortProgramState& sortProgramState() {
  static SortProgramState s;
  return s;
}

void line(const std::string& text) {
  SortDisplay& d = *sortProgramState().display;
  d.write(text);
  d.endLine();
}

// The records go straight into the engine's memory, as many in one read as
// the room there holds. A read that does not bring them all gives way to
// reading them one by one, each counted before it is read, so that an
// error is met at the record it concerns, with that record's count shown.
void inputRecords() {
  SortProgramState& s = sortProgramState();
  const std::string count = std::to_string(s.records);
  s.display->endLine();
  line(std::string("Input routine ") + kTwoLines + " sending " + count + " records to sort:");
  int32_t counter = 0;
  while (counter < s.records) {
    uint8_t* place = nullptr;
    const int32_t room = std::min(nextItemRoom(place), s.records - counter);
    if (room > 0 && s.input->readRecords(place, room)) {
      for (int32_t k = 0; k < room; ++k) s.display->showCount(kInputCountRow, ++counter);
      submitPlacedItems(room);
      continue;
    }
    // After an engine error submitItem does nothing, and the file is still
    // read to its end, as it always was.
    for (int32_t k = std::max(room, 1); k > 0; --k) {
      s.display->showCount(kInputCountRow, ++counter);
      s.input->read(s.record.data());
      submitItem(s.record.data());
    }
  }
  s.display->endLine();
  s.display->endLine();
  line(std::string("Done with input ") + kTwoLines + " sorting " + count + " records . . .");
}

// The sorted file takes the database's place by its name, which a folder
// the user may write allows even for a file the user may not: the database
// is opened for writing first, and one that may not be written ends the run
// as rewriting it in place would.
void requireWritableDatabase() {
  const SortProgramState& s = sortProgramState();
  platform::FileSystem& files = platform::fileSystem();
  int handle = -1;
  if (int err = files.open(s.program->databaseFile, platform::FileSystem::Mode::ReadWrite, handle); err != 0)
    platform::raiseRunTimeError(platform::codeForErrno(err, true));
  files.close(handle);
}

void outputRecords() {
  SortProgramState& s = sortProgramState();
  line("Rewriting file . . .");
  requireWritableDatabase();
  platform::RecordFile& output = s.sorted->file;
  output.assign(s.sorted->replacement.workFile());
  output.rewrite();
  // Written from start to end in one go: the records are gathered in a
  // batch and each batch is one write.
  const size_t recordBytes = s.record.size();
  const int32_t batchRecords = static_cast<int32_t>(std::max<size_t>(1, kOutputBatchBytes / recordBytes));
  std::vector<uint8_t> batch(static_cast<size_t>(batchRecords) * recordBytes);
  int32_t written = 0;
  while (!outputFinished()) {
    int32_t gathered = 0;
    for (; gathered < batchRecords && !outputFinished(); ++gathered) {
      takeItem(batch.data() + static_cast<size_t>(gathered) * recordBytes);
      s.display->showCount(kOutputCountRow, written + gathered);
    }
    output.writeRecords(batch.data(), gathered);
    written += gathered;
  }
}

// The sorted file takes the database's name once all of it is on the disk.
void keepSortedFile() {
  SortProgramState& s = sortProgramState();
  s.sorted->file.sync();
  s.sorted->file.close();
  s.sorted->replacement.putInPlace();
}

const char* resultMessage(SortResult result) {
  switch (result) {
    case kSortDone: return "Done with sort.";
    case kSortNoMemory: return "Error:  not enough memory to sort";
    case kSortBadItemSize: return "Error:  illegal item length.";
    case kSortWriteError: return "Error:  disk full or disk write error.";
    case kSortReadError: return "Error:  disk error during read.";
    case kSortNoWorkFile: return "Error:  directory full or invalid path name";
    default: return nullptr;
  }
}

bool openDatabase() {
  SortProgramState& s = sortProgramState();
  s.input = std::make_unique<platform::RecordFile>(s.program->recordSize);
  s.input->assign(s.program->databaseFile);
  try {
    s.input->resetReadOnly();
  } catch (const platform::RunTimeError&) {
    return false;
  }
  return true;
}

// The records sorted and written back, the sorted file kept or dropped.
SortResult sortRecords() {
  SortProgramState& s = sortProgramState();
  SortedFile sorted(*s.program);
  s.sorted = &sorted;
  struct Ending {
    ~Ending() { sortProgramState().sorted = nullptr; }
  } ending;
  const SortResult result = runSort(s.program->recordSize, inputRecords, courseNameLess, outputRecords, courseNameKey);
  if (result == kSortDone) keepSortedFile();
  return result;
}

int sortDatabase() {
  SortProgramState& s = sortProgramState();
  SortDisplay& d = *s.display;
  d.clear();
  line("Sorting...");
  line("");
  line("Opening data file");
  if (!openDatabase()) {
    d.warningTone();
    line(std::string("  ") + kTwoLines + " Cannot find " + s.program->databaseFile);
    return 0;
  }
  // Held to the end of the run, as a module holds it while it has the
  // database open: a copy of the program working on the database is not
  // sorted under it (5, nothing changed).
  s.input->lock();
  removeLeftoverWorkFiles(s.program->databaseFile);
  if (const int64_t records = s.input->size(); records > kMostRecords) {
    // More than the program can number (a file grown by another program,
    // or a sparse one): refused whole before anything is read or written.
    d.endLine();
    d.endLine();
    d.write("Error:  " + std::to_string(records) + " records, more than a database holds (" +
            std::to_string(kMostRecords) + ")");
    d.endLine();
    return kTooManyRecordsExit;
  }
  s.records = static_cast<int32_t>(s.input->size());
  const SortResult result = sortRecords();
  d.endLine();
  d.endLine();
  if (const char* message = resultMessage(result)) d.write(message);
  d.endLine();
  return 0;
}

}  // namespace

// Byte by byte: names mostly differ within their first few characters,
// where a call to memcmp would cost more than the comparison.
bool courseNameLess(const uint8_t* a, const uint8_t* b) {
  const size_t lengthA = std::min<size_t>(a[0], kNameCapacity);
  const size_t lengthB = std::min<size_t>(b[0], kNameCapacity);
  const size_t common = std::min(lengthA, lengthB);
  for (size_t k = 1; k <= common; ++k)
    if (a[k] != b[k]) return a[k] < b[k];
  return lengthA < lengthB;
}

uint64_t courseNameKey(const uint8_t* record) {
  const size_t length = std::min<size_t>(record[0], kNameCapacity);
  uint64_t key = 0;
  for (size_t k = 1; k <= 8; ++k) key = key << 8 | (k <= length ? record[k] : 0);
  return key;
}

int sortProgramMain(const SortProgram& program, SortDisplay& display) {
  SortProgramState& s = sortProgramState();
  s = SortProgramState{};
  s.program = &program;
  s.display = &display;
  s.record.assign(static_cast<size_t>(program.recordSize), 0);
  int code = 0;
  try {
    code = sortDatabase();
  } catch (const platform::RunTimeError& e) {
    display.endLine();
    display.write(platform::runTimeErrorReport(e));
    display.endLine();
    code = e.code;
  }
  s.input.reset();
  display.finish();
  return code;
}
