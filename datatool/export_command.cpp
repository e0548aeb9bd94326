// parvella-data export: a database or a player's file as CSV or JSON.
#include <CLI/CLI.hpp>
#include <cstring>

#include "datatool/command.h"
#include "datatool/csv_table.h"
#include "datatool/data_files.h"
#include "datatool/json_table.h"
#include "datatool/targets.h"
#include "formats/player_file.h"

namespace datatool {
namespace {

struct ExportOptions {
  std::string kind;
  std::string file;
  std::string format = "csv";
  std::string output = "-";
  bool skipDeleted = false;
};

void appendTable(std::string& out, bool json, const std::vector<Column>& columns, const std::vector<Row>& rows,
                 const char* indent) {
  if (!json) {
    appendCsvHeader(out, columns);
    for (const Row& row : rows) appendCsvRow(out, columns, row);
    return;
  }
  out += "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    out += i > 0 ? ",\n" : "\n";
    out += indent;
    appendJsonObject(out, columns, rows[i]);
  }
  out += rows.empty() ? "]" : std::string("\n") + (indent + 2) + "]";
}

std::string exportDatabase(const formats::Layout& layout, const std::vector<uint8_t>& bytes,
                           const ExportOptions& options) {
  const std::vector<Column> columns = recordColumns(layout);
  std::vector<Row> rows;
  rows.reserve(bytes.size() / layout.size);
  for (size_t at = 0; at < bytes.size(); at += layout.size) {
    const std::span<const uint8_t> record(bytes.data() + at, layout.size);
    if (options.skipDeleted && layout.isDeleted && layout.isDeleted(record)) continue;
    recordRow(layout, record, rows.emplace_back());
  }
  std::string out;
  out.reserve(bytes.size() * 2);
  appendTable(out, options.format == "json", columns, rows, "  ");
  if (options.format == "json") out += "\n";
  return out;
}

// A player's file: its rounds oldest first, each with its slot; in JSON an
// object with the header's values beside them, in CSV the header's values
// on every row (a deletion from a full ring leaves a header the rounds alone
// do not tell).
std::string exportPlayer(const std::string& path, const std::vector<uint8_t>& bytes, const ExportOptions& options) {
  const std::optional<PlayerFileContents> contents = decodePlayerFile(bytes);
  if (!contents)
    throw CommandFailure{kExitFileError, path + ": not a player's file (shorter than 330 bytes, or its header "
                                                "out of range)"};
  const bool json = options.format == "json";
  const formats::Layout& header = formats::playerHeaderLayout();
  Row values;
  recordRow(header, {bytes.data() + kHeaderSlot * kSlotSize, kSlotSize}, values);
  std::vector<Column> columns = recordColumns(formats::scoreLayout());
  columns.insert(columns.begin(), {"slot", CellType::Number});
  if (!json)
    for (const Column& c : recordColumns(header)) columns.push_back(c);
  std::vector<Row> rows;
  for (int slot : slotsOldestFirst(contents->header)) {
    Row& row = rows.emplace_back();
    recordRow(formats::scoreLayout(), {reinterpret_cast<const uint8_t*>(&contents->slots[slot]), kSlotSize}, row);
    row.insert(row.begin(), std::to_string(slot));
    if (!json) row.insert(row.end(), values.begin(), values.end());
  }
  std::string out;
  if (!json) {
    appendTable(out, false, columns, rows, "");
    return out;
  }
  out += "{\n  \"header\": ";
  appendJsonObject(out, recordColumns(header), values);
  out += ",\n  \"rounds\": ";
  appendTable(out, true, columns, rows, "    ");
  out += "\n}\n";
  return out;
}

void runExport(const Invocation& invocation, const ExportOptions& options) {
  const FileKind kind = fileKindNamed(options.kind);
  const Target target = resolveTarget(invocation, kind, options.file);
  const formats::Layout& layout = layoutOf(kind);
  std::vector<uint8_t> bytes;
  {
    HeldFile held(target.path, static_cast<int>(layout.size), false);
    bytes = held.readAll();
  }
  writeOutputFile(options.output, kind == FileKind::Player ? exportPlayer(target.path, bytes, options)
                                                           : exportDatabase(layout, bytes, options));
}

}  // namespace

void addExportCommand(CLI::App& app, Invocation& invocation) {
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
