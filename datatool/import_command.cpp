// parvella-data import: CSV or JSON into a database or a player's file.
// Every row is checked before anything is written; the new file is written
// beside the old one and put in its place in one step.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>

#include "datatool/command.h"
#include "datatool/data_files.h"
#include "datatool/input_table.h"
#include "datatool/records_in.h"
#include "datatool/targets.h"
#include "formats/player_file.h"
#include "platform/core/run_time_error.h"

namespace datatool {
namespace {

constexpr size_t kMostRecords = 32767;  // record numbers are 16-bit

struct ImportOptions {
  std::string kind;
  std::string input;
  std::string format;
  bool add = false;
  bool replace = false;
  std::string to;
};

// Each error ends with a line break and the prefix of the line after it, so the first line has no
// prefix in this message. Two errors give two such lines and then "2 errors; nothing was written".
// That closing promise holds only while every call comes before replaceWith.
[[noreturn]] void refuse(const std::string& input, const std::vector<std::string>& errors) {
  std::string message;
  for (const std::string& e : errors) message += input + ", " + e + "\nparvella-data: ";
  message += std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") + "; nothing was written";
  throw CommandFailure{kExitUsage, message};
}

// Text whose first character (after blanks and a byte-order mark) opens a
// JSON array or object: no CSV's header row begins so.
bool looksLikeJson(const std::string& text) {
  const size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const size_t first = text.find_first_not_of(" \t\r\n", start);
  return first != std::string::npos && (text[first] == '[' || text[first] == '{');
}

InputTable readTable(const ImportOptions& options) {
  const std::string text = readUserInput(options.input);
  const bool json = options.format == "json" || (options.format.empty() && endsWithInAnyCase(options.input, ".json"));
  if (json) return readJsonTable(text);
  if (options.format.empty() && looksLikeJson(text))
    refuse(options.input, {"this looks like JSON, not CSV; import it with --format json"});
  return readCsvTable(text);
}

void importDatabase(const Target& target, const InputTable& table, const ImportOptions& options) {
  const formats::Layout& layout = layoutOf(target.kind);
  if (table.object) refuse(options.input, {"$: an object where an array of records belongs"});
  RecordsIn in = recordsFromTable(layout, table);
  if (!in.errors.empty()) refuse(options.input, in.errors);
  HeldFile held(target.path, static_cast<int>(layout.size), true, HeldFile::Use::Write);
  std::vector<uint8_t> bytes = options.add ? held.readAll() : std::vector<uint8_t>{};
  bytes.insert(bytes.end(), in.bytes.begin(), in.bytes.end());
  if (bytes.size() / layout.size > kMostRecords)
    refuse(options.input, {std::to_string(bytes.size() / layout.size) + " records, more than a database holds (" +
                           std::to_string(kMostRecords) + ")"});
  held.replaceWith(bytes);
}

// The rounds go into the ring one after another, oldest first, as the score
// form adds them. With --replace the ring starts at the first round's slot
// when one is given (a full ring exported as it lay), every later slot
// given must be the one the ring gives, and a header given must be the one
// that comes out; with --add slots and header describe the file they came
// from and are passed over.
void placeRounds(PlayerFileContents& contents, const RecordsIn& in, const InputTable& table, bool replace,
                 std::vector<std::string>& errors) {
  const size_t count = in.bytes.size() / kSlotSize;
  const std::optional<std::string>& firstGiven = count > 0 ? in.extra[0] : std::nullopt;
  if (replace && firstGiven) {
    const int first = std::atoi(firstGiven->c_str());
    if (first < 1 || first > kRingSlots)
      errors.push_back(table.rows[0].place + ": slot " + *firstGiven + ", where the slots are 1 to 20");
    else if (first != 1 && count < kRingSlots)
      errors.push_back(table.rows[0].place + ": slot " + *firstGiven + ", where fewer than 20 rounds start at slot 1");
    else contents.header.nextSlot = static_cast<int16_t>(first);
  }
  for (size_t i = 0; i < count; ++i) {
    const int slot = contents.header.nextSlot;
    const std::optional<std::string>& given = in.extra[i];
    if (replace && given && *given != std::to_string(slot))
      errors.push_back(table.rows[i].place + ": slot " + *given + ", where the ring puts this round in slot " +
                       std::to_string(slot));
    std::memcpy(&contents.slots[slot], in.bytes.data() + i * kSlotSize, kSlotSize);
    contents.header = afterAddingRound(contents.header);
  }
}

std::vector<std::string> headerColumns() {
  std::vector<std::string> names;
  for (const formats::Field& f : formats::playerHeaderLayout().fields) names.push_back(f.name);
  return names;
}

// CSV gives the header's values on every row, as the export writes them:
// the first row's are the header, and every other row must give the same.
void takeCsvHeader(InputTable& table, std::vector<std::string>& errors) {
  const std::vector<std::string> names = headerColumns();
  for (const InputRow& row : table.rows) {
    InputRow header{row.place, {}};
    for (const InputCell& cell : row.cells)
      if (std::find(names.begin(), names.end(), table.names[cell.name]) != names.end()) header.cells.push_back(cell);
    if (header.cells.empty()) return;
    if (!table.hasHeader) {
      table.hasHeader = true;
      table.header = header;
      continue;
    }
    for (size_t i = 0; i < header.cells.size() && i < table.header.cells.size(); ++i)
      if (header.cells[i].text != table.header.cells[i].text)
        errors.push_back(table.placeOf(row, header.cells[i].name) + ": " + header.cells[i].text + ", where " +
                         table.header.place + " gives " + table.header.cells[i].text);
  }
}

// The header given, when its values are whole numbers of 16 bits.
std::optional<PlayerHeader> givenHeader(const InputTable& table, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  std::vector<uint8_t> given = recordFromRow(formats::playerHeaderLayout(), table, table.header, errors);
  if (errors.size() != before) return std::nullopt;
  PlayerHeader header;
  std::memcpy(&header, given.data(), kSlotSize);
  return header;
}

// A deletion from a full ring leaves nextRound20 one below nextRound21, and
// the rounds added after it keep it so until the ring is full again.
bool isOneBehind(const PlayerHeader& h) {
  return h.nextRound21.get() <= kRingSlots && h.nextRound20.get() == h.nextRound21.get() - 1;
}

void checkHeader(const InputTable& table, const PlayerHeader& given, const RingHeader& header,
                 std::vector<std::string>& errors) {
  PlayerHeader made = encodeHeader(PlayerHeader{}, header);
  const auto* expected = reinterpret_cast<const uint8_t*>(&made);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&given);
  if (!std::equal(bytes + 9, bytes + kSlotSize, expected + 9))
    errors.push_back(table.header.place + ": next_slot " + std::to_string(made.nextSlot.get()) + ", next_round_20 " +
                     std::to_string(made.nextRound20.get()) + " and next_round_21 " +
                     std::to_string(made.nextRound21.get()) + " are what the rounds give");
}

void importPlayer(const Target& target, InputTable table, const ImportOptions& options) {
  RecordsIn in = recordsFromTable(formats::scoreLayout(), table, "slot",
                                  table.json ? std::vector<std::string>{} : headerColumns());
  if (!in.errors.empty()) refuse(options.input, in.errors);
  HeldFile held(target.path, kSlotSize, true, HeldFile::Use::Write);
  std::vector<uint8_t> old = options.add && held.exists() ? held.readAll() : std::vector<uint8_t>{};
  std::array<uint8_t, kPlayerFileBytes> bytes = newPlayerFileBytes();
  if (!old.empty()) {
    if (!decodePlayerFile(old)) failOnFile(target.path, platform::errors::kDiskReadError);
    std::copy_n(old.begin(), kPlayerFileBytes, bytes.begin());
  }
  // A new file's bytes, or the old file's, which decoded above.
  PlayerFileContents contents = *decodePlayerFile(bytes);  // NOLINT(bugprone-unchecked-optional-access)
  std::vector<std::string> errors;
  std::optional<PlayerHeader> given;
  if (options.replace) {
    if (!table.json) takeCsvHeader(table, errors);
    if (table.hasHeader) given = givenHeader(table, errors);
    if (given && isOneBehind(*given)) contents.header.nextRound20 = 0;
  }
  placeRounds(contents, in, table, options.replace, errors);
  if (given) checkHeader(table, *given, contents.header, errors);
  if (!errors.empty()) refuse(options.input, errors);
  encodePlayerFile(contents, bytes);
  held.replaceWith(bytes);
}

void runImport(const Invocation& invocation, const ImportOptions& options) {
  const FileKind kind = fileKindNamed(options.kind);
  // The databases have a default file, a player has none, so this is settled before any target is
  // resolved or input read.
  if (kind == FileKind::Player && options.to.empty())
    throw CommandFailure{kExitUsage, "import player needs --to with the player's file or name"};
  const Target target = resolveTarget(invocation, kind, options.to);
  const InputTable table = readTable(options);
  if (kind == FileKind::Player) importPlayer(target, table, options);
  else importDatabase(target, table, options);
}

}  // namespace

void addImportCommand(CLI::App& app, Invocation& invocation) {
  // The options are filled while the command line is parsed, after this function has returned. The
  // callback's copy of the shared_ptr keeps them alive until then; invocation is captured by
  // reference and must outlive the app.
  auto options = std::make_shared<ImportOptions>();
  CLI::App* sub = app.add_subcommand("import", "Read CSV or JSON into a database or a player's file");
  sub->add_option("kind", options->kind, "overview, directory or player")
      ->required()
      ->check(CLI::IsMember({"overview", "directory", "player"}));
  sub->add_option("in", options->input, "The CSV or JSON file (- for standard input)")->required();
  sub->add_option("--format", options->format, "csv or json (default: json for a name ending in .json, else csv)")
      ->check(CLI::IsMember({"csv", "json"}));
  CLI::Option* add = sub->add_flag("--add", options->add, "Keep the file's records and add these after them");
  CLI::Option* replace = sub->add_flag("--replace", options->replace, "Put these records in place of the file's");
  add->excludes(replace);
  sub->add_option("--to", options->to,
                  "The file (default OVERVIEW.DAT or COURSE.DAT); for a player the file name or the player's name");
  sub->callback([options, &invocation] {
    // Since the two flags exclude each other, equal values here mean that neither was given.
    if (options->add == options->replace) throw CommandFailure{kExitUsage, "import needs --add or --replace"};
    runImport(invocation, *options);
  });
}

}  // namespace datatool
