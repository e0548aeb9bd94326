// parvella-data check: every data file of a folder read through, its
// records counted, and one line for each problem found. Nothing is changed.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>

#include "datatool/command.h"
#include "datatool/data_files.h"
#include "datatool/leftover_work_files.h"
#include "formats/cp437_text.h"
#include "formats/field_value.h"
#include "formats/player_file.h"
#include "formats/real6.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"

namespace datatool {
namespace {

using formats::Field;
using formats::Kind;
using formats::Layout;

// The overview form shows a rate with two decimals in 10 columns; a wider
// one is no number the program can show.
constexpr size_t kRateColumns = 10;
constexpr int kHelpLineSize = 66;  // a length byte, then 65 characters

// One object collects the findings of the whole folder. A check adds its lines and goes on to the
// next file; a CommandFailure thrown on the way ends the run before either list is printed.
struct CheckRun {
  std::vector<std::string> counts;    // one line per file
  std::vector<std::string> problems;  // one line per problem
};

// Only 1 takes the singular: "1 record", but "0 records" and "2 records".
std::string counted(size_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// The field is a length byte followed by its characters. At most one problem is reported per
// field.
void checkText(const Field& f, const uint8_t* at, const std::string& place, CheckRun& run) {
  if (at[0] > f.capacity) {
    run.problems.push_back(place + ": a length of " + std::to_string(at[0]) + ", over the " +
                           std::to_string(f.capacity) + " the field holds");
    // The loop below trusts the length byte, so with a length over the capacity it would read into
    // the next field or past the record.
    return;
  }
  for (int i = 0; i < at[0]; ++i)
    if (formats::isControlByte(at[1 + i])) {
      run.problems.push_back(place + ": control code " + std::to_string(at[1 + i]) + " at character " +
                             std::to_string(i + 1));
      return;
    }
}

void checkReal(const uint8_t* at, const std::string& place, CheckRun& run) {
  Real6 value;
  std::memcpy(value.bytes, at, sizeof value.bytes);
  // Judged by the text as shown, not by the value: 1234567.89 fills the 10 columns and passes,
  // 12345678.90 needs 11 and is reported.
  const std::string shown = formatFixed2(value);
  if (shown.size() > kRateColumns)
    run.problems.push_back(place + ": " + shown + " is wider than the " + std::to_string(kRateColumns) +
                           " columns the form shows it in");
}

// The texts and reals of one record, and the derived fields against what
// the others give.
void checkRecord(const Layout& layout, std::span<const uint8_t> record, const std::string& place, CheckRun& run) {
  for (const Field& f : layout.fields) {
    const std::string at = place + ", field " + f.name;
    if (f.kind == Kind::Text || f.kind == Kind::RoundDate) checkText(f, record.data() + f.offset, at, run);
    if (f.kind == Kind::Real) checkReal(record.data() + f.offset, at, run);
  }
  if (!layout.derive) return;
  // The derivation writes into its argument, so it works on a copy; the record as stored stays
  // intact for the comparison.
  std::vector<uint8_t> derived(record.begin(), record.end());
  layout.derive(derived);
  for (const Field& f : layout.fields)
    if (f.derived && formats::integerValue(f, record) != formats::integerValue(f, derived))
      run.problems.push_back(place + ", field " + f.name + ": " + formats::valueText(f, record) +
                             ", where the record's other fields give " + formats::valueText(f, derived));
}

// The whole records of a locked file, and a problem for bytes left over.
std::vector<uint8_t> readRecords(const std::string& name, const std::string& path, size_t recordSize, CheckRun& run) {
  HeldFile held(path, static_cast<int>(recordSize), false);
  const int64_t extra = held.bytesOnDisk() % static_cast<int64_t>(recordSize);
  if (extra != 0)
    run.problems.push_back(name + ": " + std::to_string(extra) + " bytes at the end, part of a record of " +
                           std::to_string(recordSize));
  return held.readAll();
}

void checkDatabase(const std::string& name, const std::string& path, const Layout& layout, CheckRun& run) {
  const std::vector<uint8_t> bytes = readRecords(name, path, layout.size, run);
  const size_t records = bytes.size() / layout.size;
  size_t deleted = 0;
  for (size_t i = 0; i < records; ++i) {
    const std::span<const uint8_t> record(bytes.data() + i * layout.size, layout.size);
    // Not every layout need have a deleted test. Deleted records stay in the total and are checked
    // like the others.
    if (layout.isDeleted && layout.isDeleted(record)) ++deleted;
    checkRecord(layout, record, name + ", record " + std::to_string(i + 1), run);
  }
  run.counts.push_back(name + ": " + counted(records, "record") + ", " + std::to_string(deleted) + " deleted");
}

// The header's values within their ranges; then the rounds stored.
void checkPlayerFile(const std::string& name, const std::string& path, CheckRun& run) {
  const std::vector<uint8_t> bytes = readRecords(name, path, kSlotSize, run);
  if (bytes.size() < static_cast<size_t>(kPlayerFileBytes)) {
    run.problems.push_back(name + ": " + std::to_string(bytes.size() / kSlotSize) + " slots, fewer than the " +
                           std::to_string(kPlayerFileSlots) + " of a player's file");
    run.counts.push_back(name + ": no player's file");
    return;
  }
  PlayerHeader header;
  std::memcpy(&header, bytes.data() + kHeaderSlot * kSlotSize, kSlotSize);
  const std::optional<RingHeader> ring = decodeHeader(header);
  const int next20 = header.nextRound20.get();
  if (!ring || next20 < 1 || next20 > kRingSlots) {
    run.problems.push_back(name + ", header: next_slot " + std::to_string(header.nextSlot.get()) + ", next_round_20 " +
                           std::to_string(next20) + ", next_round_21 " + std::to_string(header.nextRound21.get()) +
                           ": out of range (1 to 20, 1 to 20, 1 to 21)");
    run.counts.push_back(name + ": a player's file, its rounds unknown");
    return;
  }
  const std::vector<int> slots = slotsOldestFirst(*ring);
  for (int slot : slots)
    checkRecord(formats::scoreLayout(), {bytes.data() + slot * kSlotSize, kSlotSize},
                name + ", slot " + std::to_string(slot), run);
  run.counts.push_back(name + ": " + counted(slots.size(), "round"));
}

// Lines of 66 bytes: a length byte and 65 characters.
void checkHelpFile(const std::string& name, const std::string& path, CheckRun& run) {
  const std::vector<uint8_t> bytes = readRecords(name, path, kHelpLineSize, run);
  // Each help line is treated as a text field of capacity 65 at offset 0, so that checkText can
  // serve here as well.
  const Field line{"text", 0, Kind::Text, kHelpLineSize - 1};
  const size_t lines = bytes.size() / kHelpLineSize;
  for (size_t i = 0; i < lines; ++i)
    checkText(line, bytes.data() + i * kHelpLineSize, name + ", line " + std::to_string(i + 1), run);
  run.counts.push_back(name + ": " + counted(lines, "line"));
}

// A plain file of the folder read whole: anything else under its name (a
// FIFO, a device) is refused, never waited on.
std::string wholeFile(const std::string& path) {
  return onFile(path, [&] {
    platform::RecordFile file(1);
    file.assign(path);
    file.resetReadOnly();
    std::string text(static_cast<size_t>(file.size()), '\0');
    for (char& c : text) file.read(&c);
    return text;
  });
}

// The colour file: a title, then fourteen whole numbers, one a line.
void checkColourFile(const std::string& name, const std::string& path, CheckRun& run) {
  const std::string text = wholeFile(path);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size() && text[at] != 26;) {
    size_t end = text.find_first_of("\r\n\x1A", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  if (lines.size() < 15)
    run.problems.push_back(name + ": " + std::to_string(lines.size()) +
                           " lines, fewer than 15; Parvella asks for the colours anew");
  for (size_t i = 1; i < lines.size() && i < 15; ++i) {
    int value = 0;
    const std::string& l = lines[i];
    const auto [end, ec] = std::from_chars(l.data(), l.data() + l.size(), value);
    if (l.empty() || ec != std::errc() || end != l.data() + l.size())
      run.problems.push_back(name + ", line " + std::to_string(i + 1) + ": \"" + formats::cp437ToUtf8(l) +
                             "\" is no whole number (Parvella asks for the colours anew)");
    else if (value < 0 || value > 15)
      run.problems.push_back(name + ", line " + std::to_string(i + 1) + ": " + l + " is no colour (0 to 15)");
  }
  run.counts.push_back(name + ": " + counted(lines.size(), "line"));
}

// Names are compared with their case, so the same name in other letters is not taken for a help
// file.
bool isHelpFile(const std::string& name) {
  for (const char* help : {"PARVELLM.HLP", "PARVELLO.HLP", "PARVELLH.hlp", "parvelld.hlp", "parvella.tps"})
    if (name == help) return true;
  return false;
}

// A player's file is any ".dat" file but the handicap calculation's scratch
// file; the databases' names end in ".DAT".
bool isPlayerFile(const std::string& name) { return name.ends_with(".dat") && name != "sort.dat"; }

void checkNamedFile(const std::string& name, const std::string& path, CheckRun& run) {
  if (name == "OVERVIEW.DAT") checkDatabase(name, path, formats::overviewLayout(), run);
  else if (name == "COURSE.DAT") checkDatabase(name, path, formats::directoryLayout(), run);
  else if (name == "PARVELLA.CNF") checkColourFile(name, path, run);
  else if (isHelpFile(name)) checkHelpFile(name, path, run);
  else if (isPlayerFile(name)) checkPlayerFile(name, path, run);
  else if (isWorkFileName(name)) run.problems.push_back(leftoverWorkFileProblem(name));
}

// A file that cannot be read (forbidden, no plain file, a loop of links, a
// failing disk) is a problem of its own, and the check goes on with the
// rest; what it found in the file before is kept.
void checkFile(const Invocation& invocation, const std::string& name, CheckRun& run) {
  const std::string path = dataPath(invocation, name);
  try {
    checkNamedFile(name, path, run);
  } catch (const CommandFailure& failure) {
    std::string reason = failure.message;
    if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
    run.problems.push_back(name + ": cannot be read: " + reason);
    run.counts.push_back(name + ": not read");
  }
}

void runCheck(Invocation& invocation, const std::string& folder) {
  // The folder given to the subcommand wins over --data.
  if (!folder.empty()) invocation.dataFolder = folder;
  const std::string where = invocation.dataFolder.empty() ? "." : invocation.dataFolder;
  CheckRun run;
  std::vector<std::string> names;
  if (const int err = platform::folderNames(where, names); err != 0)
    failOnFile(where, platform::codeForErrno(err, false));
  // Sorted so that the report does not depend on the order in which the folder lists its files.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) checkFile(invocation, name, run);
  for (const std::string& line : run.counts) std::cout << line << "\n";
  for (const std::string& line : run.problems) std::cout << line << "\n";
  // Each kind of check adds a count line even when it finds problems, so an empty list means that
  // no name was recognized.
  if (run.counts.empty()) std::cout << "no data files in " << where << "\n";
  invocation.exitCode = run.problems.empty() ? kExitClean : kExitProblems;
}

}  // namespace

void addCheckCommand(CLI::App& app, Invocation& invocation) {
  // The option writes into this string and the callback reads it during parsing, after this
  // function has returned. The callback's copy of the shared pointer keeps it alive; invocation is
  // held by reference and must outlive the parse.
  auto folder = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("check", "Read every data file of the folder and report each problem found");
  sub->add_option("dir", *folder, "The folder (default: the data folder)")
      ->type_name("DIR")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
  sub->callback([folder, &invocation] { runCheck(invocation, *folder); });
}

}  // namespace datatool
