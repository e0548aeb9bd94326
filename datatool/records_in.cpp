/*
 * Turns the rows of an input table into fixed-size binary records and gathers messages for what
 * does not fit. The column names are first sorted into roles, once per table, and each cell then
 * finds its role by the index of its name. A row is stored field by field, its derived values are
 * worked out from the stored ones, and only then are the derived values it gave compared with
 * them. The messages go into one list shared by all the steps, so the caller must look at that
 * list before it uses the bytes.
 */
#include "datatool/records_in.h"

#include <algorithm>
#include <array>
#include <span>

#include "formats/field_value.h"

namespace datatool {
namespace {

using formats::Field;
using formats::Kind;
using formats::Layout;

// What the layout makes of each name of the table: one of its fields, the
// `deleted` column, the caller's extra column, or nothing.
struct ColumnRoles {
  // All four lists run parallel to the table's names and are indexed by a cell's name number. An
  // entry is null where the name is no field of the layout.
  std::vector<const Field*> fields;
  std::vector<bool> deleted, extra, passed;
};

ColumnRoles rolesOf(const Layout& layout, const InputTable& table, const std::string& extraColumn,
                    const std::vector<std::string>& passedOver) {
  ColumnRoles roles;
  for (const std::string& name : table.names) {
    roles.fields.push_back(layout.find(name));
    // A layout without an isDeleted function has no such column, so there the name is treated like
    // any other and is reported if unknown.
    roles.deleted.push_back(layout.isDeleted && name == kDeletedColumn);
    roles.extra.push_back(!extraColumn.empty() && name == extraColumn);
    roles.passed.push_back(std::find(passedOver.begin(), passedOver.end(), name) != passedOver.end());
  }
  return roles;
}

// "a directory record", "an overview record".
std::string recordOf(const Layout& layout) {
  const bool vowel =
      !layout.name.empty() && std::string_view("aeiou").find(layout.name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(layout.name) + " record";
}

bool isTextField(const Field& f) { return f.kind == Kind::Text || f.kind == Kind::RoundDate; }

// A JSON value must be of its field's type; CSV's are all text.
bool typeFits(const InputTable& table, const InputCell& cell, CellType wanted, std::string& error) {
  // The message is left without a place, which the caller adds through fail.
  if (!table.json || cell.type == wanted) return true;
  error = wanted == CellType::Text     ? "a text belongs here (in quotes)"
          : wanted == CellType::Number ? "a number belongs here"
                                       : "true or false belongs here";
  return false;
}

// Other mixtures of case, such as "tRUE", give nothing.
std::optional<bool> booleanOf(const std::string& text) {
  if (text == "true" || text == "TRUE" || text == "True") return true;
  if (text == "false" || text == "FALSE" || text == "False") return false;
  return std::nullopt;
}

// Checks one row at a time and fills its record. It keeps references only, so the layout, table,
// roles and error list must outlive it.
class RowCheck {
 public:
  RowCheck(const Layout& layout, const InputTable& table, const ColumnRoles& roles, std::vector<std::string>& errors)
      : layout_(layout), table_(table), roles_(roles), errors_(errors) {}

  // The record of the row, or nothing after reporting what is wrong.
  bool check(const InputRow& row, std::span<uint8_t> record, std::optional<std::string>& extra) {
    // The list may already hold other rows' errors, so this row is judged by whether the count
    // grows.
    const size_t before = errors_.size();
    // One place per column name, null where the row has no such cell. Of a cell given twice the
    // later one stays, but the row has failed by then.
    std::vector<const InputCell*> given(table_.names.size(), nullptr);
    for (const InputCell& cell : row.cells) {
      if (given[cell.name]) fail(row, cell.name, "given twice");
      given[cell.name] = &cell;
    }
    // Goes by the order of the table's names, not of the row's cells.
    for (const InputCell* cell : given)
      if (cell) take(row, *cell, record, extra);
    for (const Field& f : layout_.fields)
      if (!f.derived && !isGiven(f, given)) errors_.push_back(row.place + ": the field " + f.name + " is missing");
    // Derived values need a complete record, and compareDerived relies on every cell having passed
    // take, so a row with an error stops here.
    if (errors_.size() != before) return false;
    if (layout_.derive) layout_.derive(record);
    for (const InputCell* cell : given)
      if (cell) compareDerived(row, *cell, record);
    return errors_.size() == before;
  }

 private:
  bool isGiven(const Field& f, const std::vector<const InputCell*>& given) const {
    // Fields are compared by address, which works because the roles point into the same layout.
    for (size_t name = 0; name < given.size(); ++name)
      if (given[name] && roles_.fields[name] == &f) return true;
    return false;
  }
  void fail(const InputRow& row, uint16_t name, const std::string& why) {
    errors_.push_back(table_.placeOf(row, name) + ": " + why);
  }
  void take(const InputRow& row, const InputCell& cell, std::span<uint8_t> record, std::optional<std::string>& extra) {
    std::string error;
    // The order settles a name with several roles: a passed-over column is skipped even when the
    // layout has a field of that name, and the extra column is never stored in the record.
    if (roles_.passed[cell.name]) return;
    if (roles_.extra[cell.name]) {
      if (typeFits(table_, cell, CellType::Number, error)) extra = cell.text;
      else fail(row, cell.name, error);
      return;
    }
    // Nothing is stored for this column; its value is compared later with what the finished record
    // says.
    if (roles_.deleted[cell.name]) {
      if (!typeFits(table_, cell, CellType::Boolean, error)) fail(row, cell.name, error);
      else if (!booleanOf(cell.text)) fail(row, cell.name, "\"" + cell.text + "\" is neither true nor false");
      return;
    }
    const Field* f = roles_.fields[cell.name];
    if (!f) return fail(row, cell.name, "no such field in " + recordOf(layout_));
    if (!typeFits(table_, cell, isTextField(*f) ? CellType::Text : CellType::Number, error))
      return fail(row, cell.name, error);
    if (f->derived) {
      // Checked once the record is whole; only its form here.
      std::array<uint8_t, 2> scratch{};
      // The field is rebuilt at offset 0 so that the value lands in the scratch bytes and the
      // record stays untouched.
      if (!formats::storeValue({f->name, 0, f->kind}, cell.text, scratch, error)) fail(row, cell.name, error);
      return;
    }
    if (!formats::storeValue(*f, cell.text, record, error)) fail(row, cell.name, error);
  }
  // Runs after derive. If the stored fields make a sum of 72 and the cell says 71, the message is
  // "71, where the record's other fields give 72".
  void compareDerived(const InputRow& row, const InputCell& cell, std::span<const uint8_t> record) {
    if (roles_.deleted[cell.name]) {
      const bool deleted = layout_.isDeleted(record);
      // A row whose cells failed their checks never reaches here: the text is true or false.
      if (*booleanOf(cell.text) != deleted)  // NOLINT(bugprone-unchecked-optional-access)
        fail(row, cell.name,
             deleted ? "false, but every text of the record is one blank, which marks it deleted"
                     : "true, but only a record whose texts are each one blank is deleted");
      return;
    }
    const Field* f = roles_.fields[cell.name];
    if (!f || !f->derived) return;
    std::array<uint8_t, 2> given{};
    std::string error;
    // The result needs no test, since take has already stored the same text in the same form.
    formats::storeValue({f->name, 0, f->kind}, cell.text, given, error);
    const Field at0{f->name, 0, f->kind};
    if (formats::integerValue(at0, given) != formats::integerValue(*f, record))
      fail(row, cell.name, cell.text + ", where the record's other fields give " + formats::valueText(*f, record));
  }

  const Layout& layout_;
  const InputTable& table_;
  const ColumnRoles& roles_;
  std::vector<std::string>& errors_;
};

// A CSV file's columns are its header row's: what is wrong with them is
// said once, for the header row, not for every row.
void checkHeader(const Layout& layout, const InputTable& table, const ColumnRoles& roles,
                 std::vector<std::string>& errors) {
  for (size_t name = 0; name < table.names.size(); ++name)
    if (!roles.fields[name] && !roles.deleted[name] && !roles.extra[name] && !roles.passed[name])
      errors.push_back(table.headerPlace + ": the column " + table.names[name] + " is no field of " + recordOf(layout));
  // A derived column may be left out, because derive supplies its value.
  for (const Field& f : layout.fields) {
    bool given = false;
    for (size_t name = 0; name < table.names.size(); ++name) given = given || roles.fields[name] == &f;
    if (!f.derived && !given) errors.push_back(table.headerPlace + ": the column " + f.name + " is missing");
  }
}

}  // namespace

// Errors of the table or its header return before any row is looked at, with no bytes. Errors in
// rows do not stop the others, and the bytes then keep their full size, with a failed row's record
// zero or partly filled.
RecordsIn recordsFromTable(const Layout& layout, const InputTable& table, const std::string& extraColumn,
                           const std::vector<std::string>& passedOver) {
  RecordsIn in;
  in.errors = table.errors;
  if (!in.errors.empty()) return in;
  const ColumnRoles roles = rolesOf(layout, table, extraColumn, passedOver);
  if (!table.json) checkHeader(layout, table, roles, in.errors);
  if (!in.errors.empty()) return in;
  RowCheck check(layout, table, roles, in.errors);
  // Sized once, before spans into it are handed out: with records of 100 bytes, row 2 starts at
  // byte 200.
  in.bytes.resize(table.rows.size() * layout.size);
  in.extra.resize(table.rows.size());
  // Every error in the order of the lines: a row that could not be read
  // among the others.
  auto unread = table.rowErrors.begin();
  // Runs one step past the last row to report unreadable rows that came after it: with 2 rows,
  // those marked before 2 are added in the last turn. The walk needs rowErrors sorted by that
  // number.
  for (size_t i = 0; i <= table.rows.size(); ++i) {
    for (; unread != table.rowErrors.end() && unread->before == i; ++unread) in.errors.push_back(unread->message);
    if (i < table.rows.size())
      check.check(table.rows[i], {in.bytes.data() + i * layout.size, layout.size}, in.extra[i]);
  }
  return in;
}

// Returns a record even when the row fails, so the caller must check whether errors has grown.
std::vector<uint8_t> recordFromRow(const Layout& layout, const InputTable& table, const InputRow& row,
                                   std::vector<std::string>& errors) {
  const ColumnRoles roles = rolesOf(layout, table, "", {});
  RowCheck check(layout, table, roles, errors);
  std::vector<uint8_t> record(layout.size);
  std::optional<std::string> extra;
  check.check(row, record, extra);
  return record;
}

}  // namespace datatool
