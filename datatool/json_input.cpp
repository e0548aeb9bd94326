// JSON in through nlohmann-json's event parser, which hands each number
// over with its own text: a 6-byte real is made from the decimal as written,
// not from a double in between.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "datatool/input_table.h"

namespace datatool {
namespace {

using json = nlohmann::json;

// Where the parser stands: the top level, inside the array of rows, inside
// a row, or inside the player file's object.
enum class Level { Top, PlayerObject, Rows, Row, Header, Skipped };

// Fills the table from the parser's events, with a stack of levels deciding what may come next. A
// player's file with a header and then rounds goes Top, PlayerObject, Header, PlayerObject, Rows,
// Row. A handler that returns false ends the parse, and each one that does so has put its message
// in t_.errors first.
class TableEvents : public nlohmann::json_sax<json> {
 public:
  TableEvents(InputTable& table, const std::string& input) : t_(table), input_(input) {}

  bool null() override { return scalar(CellType::Text, "null", false); }
  bool boolean(bool v) override { return scalar(CellType::Boolean, v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return scalar(CellType::Number, std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(CellType::Number, std::to_string(v)); }
  // An integer too large for 64 bits arrives here too, so its digits are kept as written.
  bool number_float(number_float_t, const string_t& s) override { return scalar(CellType::Number, s); }
  bool string(string_t& s) override { return scalar(CellType::Text, s); }
  bool binary(binary_t&) override { return scalar(CellType::Text, "", false); }

  bool start_object(std::size_t) override {
    if (level() == Level::Top) {
      t_.object = true;
      return push(Level::PlayerObject);
    }
    if (level() == Level::Rows) {
      InputRow& row = t_.rows.emplace_back();
      // The row is already in the list, hence the - 1: the third record is at "$[2]", or
      // "$.rounds[2]" in a player's file.
      row.place = rowsPlace_ + "[" + std::to_string(t_.rows.size() - 1) + "]";
      return push(Level::Row);
    }
    if (level() == Level::PlayerObject && key_ == "header") {
      t_.hasHeader = true;
      t_.header.place = "$.header";
      return push(Level::Header);
    }
    return misplaced("an object");
  }
  bool start_array(std::size_t) override {
    if (level() == Level::Top) {
      rowsPlace_ = "$";
      return push(Level::Rows);
    }
    if (level() == Level::PlayerObject && key_ == "rounds") {
      rowsPlace_ = "$.rounds";
      return push(Level::Rows);
    }
    return misplaced("an array");
  }
  // A refused start ends the parse, so an end that arrives here closes a level that was pushed.
  bool end_object() override { return pop(); }
  bool end_array() override { return pop(); }
  // The name is held for the event of its value, which comes next.
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    t_.errors.push_back(lineAndColumn(position) + ": " + whatOf(e));
    return false;
  }

 private:
  Level level() const { return levels_.empty() ? Level::Top : levels_.back(); }
  bool push(Level l) {
    levels_.push_back(l);
    return true;
  }
  bool pop() {
    if (!levels_.empty()) levels_.pop_back();
    return true;
  }
  InputRow* currentRow() {
    // The pointer is good only until another row is added, since the vector may then move its
    // rows.
    if (level() == Level::Row) return &t_.rows.back();
    if (level() == Level::Header) return &t_.header;
    return nullptr;
  }
  bool scalar(CellType type, const std::string& text, bool value = true) {
    InputRow* row = currentRow();
    if (!row) return misplaced(type == CellType::Text ? "a string" : "a value");
    const uint16_t name = t_.nameIndex(key_);
    // A null stands where a value may stand, so the parse goes on and later errors are reported in
    // the same run.
    if (!value) {
      t_.errors.push_back(t_.placeOf(*row, name) + ": " + text + " is no value of a field");
      return true;
    }
    row->cells.push_back({name, type, text});
    return true;
  }
  // Something where the shape has no room for it.
  bool misplaced(const std::string& what) {
    std::string place = "$";
    // A stray element has no row, so the count of rows is its index: after two records a bare
    // number is at "$[2]".
    if (level() == Level::Rows) place = rowsPlace_ + "[" + std::to_string(t_.rows.size()) + "]";
    if (level() == Level::PlayerObject) place = "$." + key_;
    if (InputRow* row = currentRow()) place = t_.placeOf(*row, t_.nameIndex(key_));
    t_.errors.push_back(place + ": " + what + " where " + expected());
    return false;
  }
  std::string expected() const {
    switch (level()) {
      case Level::Top: return "an array of records or a player's file belongs";
      case Level::PlayerObject: return "only \"header\" and \"rounds\" belong";
      case Level::Rows: return "a record's object belongs";
      default: return "a field's value belongs";
    }
  }
  // The parser counts the bytes read, the one it stopped at included.
  std::string lineAndColumn(std::size_t position) const {
    const size_t at = std::min(position, input_.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i + 1 < at; ++i)
      if (input_[i] == '\n') ++line, lineStart = i + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at > lineStart ? at - lineStart : 1);
  }
  static std::string whatOf(const nlohmann::detail::exception& e) {
    std::string what = e.what();
    // The library's text opens with its own id and position. The search starts at "parse error"
    // and cuts after the next ": ", so the position is not given twice; a text without that form
    // is kept whole.
    const size_t colon = what.find(": ", what.find("parse error"));
    return colon == std::string::npos ? what : what.substr(colon + 2);
  }

  InputTable& t_;
  const std::string& input_;
  std::vector<Level> levels_;
  std::string key_;
  std::string rowsPlace_ = "$";
};

}  // namespace

InputTable readJsonTable(const std::string& input) {
  InputTable table;
  table.json = true;
  TableEvents events(table, input);
  // The result can be ignored, as a parse that stops early has left an error in the table. Rows
  // read before an error are dropped, so no half-read input is taken for a whole one.
  json::sax_parse(input, &events);
  if (!table.errors.empty()) table.rows.clear();
  return table;
}

}  // namespace datatool
