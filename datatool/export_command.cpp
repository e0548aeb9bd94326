// parvella-data export: a database or a player's file as CSV or JSON.
#include <CLI/CLI.hpp>
#include <cstring>

#include "datatool/command.h"
#include "datatool/csv_table.h"
#include "datatool/data_files.h"
#include "datatool/json_table.h"
#include "datatool/output_file.h"
#include "datatool/targets.h"
#include "formats/player_file.h"

namespace datatool {
namespace {

// The command's arguments. The values given here stand when an option is left out.
struct ExportOptions {
  std::string kind;
  std::string file;
  std::string format = "csv";
  std::string output = "-";
  // Read by exportDatabase only; a player's rounds are written whatever it says.
  bool skipDeleted = false;
};

// A table written row by row as the rows are made: CSV's header row and
// rows, or a JSON array of objects, one a line, `indent` before each and
// the closing bracket two blanks less.
class TableOut {
 public:
  TableOut(OutputFile& out, bool json, std::vector<Column> columns, const char* indent)
      : out_(out), json_(json), columns_(std::move(columns)), indent_(indent) {
    if (json_) {
      out_.write("[");
      return;
    }
    appendCsvHeader(line_, columns_);
    out_.write(line_);
  }

  void row(const Row& row) {
    line_.clear();
    if (json_) {
      line_ += rows_ > 0 ? ",\n" : "\n";
      line_ += indent_;
      appendJsonObject(line_, columns_, row);
    } else {
      appendCsvRow(line_, columns_, row);
    }
    out_.write(line_);
    ++rows_;
  }

  void end() {
    if (json_) out_.write(rows_ == 0 ? std::string("]") : std::string("\n") + (indent_ + 2) + "]");
  }

 private:
  OutputFile& out_;
  bool json_;
  std::vector<Column> columns_;
  const char* indent_;
  std::string line_;  // the row being written, its room kept from row to row
  size_t rows_ = 0;
};

void exportDatabase(OutputFile& out, const formats::Layout& layout, const std::vector<uint8_t>& bytes,
                    const ExportOptions& options) {
  TableOut table(out, options.format == "json", recordColumns(layout), "  ");
  Row row;
  for (size_t at = 0; at < bytes.size(); at += layout.size) {
    const std::span<const uint8_t> record(bytes.data() + at, layout.size);
    if (options.skipDeleted && layout.isDeleted && layout.isDeleted(record)) continue;
    recordRow(layout, record, row);
    table.row(row);
  }
  table.end();
  if (options.format == "json") out.write("\n");
}

// A player's file: its rounds oldest first, each with its slot; in JSON an
// object with the header's values beside them, in CSV the header's values
// on every row (a deletion from a full ring leaves a header the rounds alone
// do not tell).
PlayerFileContents playerContents(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::optional<PlayerFileContents> contents = decodePlayerFile(bytes);
  if (!contents)
    throw CommandFailure{kExitFileError, path +
                                             ": not a player's file (shorter than 330 bytes, or its header "
                                             "out of range)"};
  return *contents;
}

void exportPlayer(OutputFile& out, const PlayerFileContents& contents, const std::vector<uint8_t>& bytes,
                  const ExportOptions& options) {
  const bool json = options.format == "json";
  const formats::Layout& header = formats::playerHeaderLayout();
  Row values;
  recordRow(header, {bytes.data() + kHeaderSlot * kSlotSize, kSlotSize}, values);
  std::vector<Column> columns = recordColumns(formats::scoreLayout());
  columns.insert(columns.begin(), {"slot", CellType::Number});
  if (!json)
    for (const Column& c : recordColumns(header)) columns.push_back(c);
  if (json) {
    std::string start = "{\n  \"header\": ";
    appendJsonObject(start, recordColumns(header), values);
    start += ",\n  \"rounds\": ";
    out.write(start);
  }
  TableOut table(out, json, columns, json ? "    " : "");
  Row row;
  for (int slot : slotsOldestFirst(contents.header)) {
    recordRow(formats::scoreLayout(), {reinterpret_cast<const uint8_t*>(&contents.slots[slot]), kSlotSize}, row);
    row.insert(row.begin(), std::to_string(slot));
    if (!json) row.insert(row.end(), values.begin(), values.end());
    table.row(row);
  }
  table.end();
  if (json) out.write("\n}\n");
}

// Nothing is written before the file is read whole under its lock, so
// Parvella is kept out of it only as long as the reading takes, however
// slowly the output is taken; the rows then go out as they are made.
void runExport(const Invocation& invocation, const ExportOptions& options) {
  const FileKind kind = fileKindNamed(options.kind);
  const Target target = resolveTarget(invocation, kind, options.file);
  refuseDataFileAsOutput(invocation, options.output, target.path);
  const formats::Layout& layout = layoutOf(kind);
  std::vector<uint8_t> bytes;
  {
    HeldFile held(target.path, static_cast<int>(layout.size), false);
    bytes = held.readAll();
  }
  std::optional<PlayerFileContents> player;
  if (kind == FileKind::Player) player = playerContents(target.path, bytes);
  OutputFile out(options.output);
  if (player) exportPlayer(out, *player, bytes, options);
  else exportDatabase(out, layout, bytes, options);
  out.finish();
}

}  // namespace

void addExportCommand(CLI::App& app, Invocation& invocation) {
  // Shared because the callback runs during parsing, after this function has returned. The
  // invocation is captured by reference and must outlive the parse.
  auto options = std::make_shared<ExportOptions>();
  CLI::App* sub = app.add_subcommand("export", "Write a database or a player's file as CSV or JSON");
  sub->add_option("kind", options->kind, "overview, directory or player")
      ->required()
      ->check(CLI::IsMember({"overview", "directory", "player"}));
  sub->add_option("file", options->file,
                  "The file (default OVERVIEW.DAT or COURSE.DAT); for a player the file name or the player's name");
  sub->add_option("--format", options->format, "csv (the default) or json")->check(CLI::IsMember({"csv", "json"}));
  sub->add_option("--output,-o", options->output, "Where to write (default: standard output)")->type_name("OUT");
  sub->add_flag("--skip-deleted", options->skipDeleted, "Leave deleted records out");
  sub->callback([options, &invocation] { runExport(invocation, *options); });
}

}  // namespace datatool
