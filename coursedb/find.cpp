// Find by course name: a binary search that assumes the file is in name
// order, then, when that finds nothing, a scan from the last record to the
// first.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

std::string withoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// At most `length` characters from `from`; nothing past the end.
std::string part(const std::string& text, size_t from, size_t length) {
  return from < text.size() ? text.substr(from, length) : std::string();
}

enum class Bound { AtLeast, AtMost, Above, Below };

// The key as the match test reads it, worked out once for every name it is
// held against: upper-cased and without blanks, the length of the name's
// part it takes, and the bounds its leading operators leave, each tried in
// turn when the ones before it failed.
class KeyMatch {
 public:
  explicit KeyMatch(const std::string& key) : k_(withoutSpaces(upperCaseLetters(key))) {
    length_ = k_.size();
    if (k_.find_first_of("<>") != std::string::npos) --length_;
    if (k_.find('=') != std::string::npos) --length_;
    std::string k = k_;
    const std::pair<const char*, Bound> operators[] = {
        {">=", Bound::AtLeast}, {"<=", Bound::AtMost}, {">", Bound::Above}, {"<", Bound::Below}};
    for (const auto& [op, bound] : operators) {
      if (!startsWith(k, op)) continue;
      k = part(k, std::char_traits<char>::length(op), length_);
      bounds_.push_back({k, bound});
    }
  }

  // The name as it is stored: any case, blanks anywhere.
  bool matches(std::string_view name) const {
    if (k_.empty()) return true;
    if (bounds_.empty()) return equalsKey(name);
    p_.clear();
    for (size_t at = 0; at < name.size() && p_.size() < length_; ++at)
      if (name[at] != ' ') p_ += static_cast<char>(keys::upperCaseLetter(static_cast<uint8_t>(name[at])));
    if (k_ == p_) return true;
    for (const auto& [k, bound] : bounds_) {
      const int order = k.compare(p_);
      if ((bound == Bound::AtLeast && order <= 0) || (bound == Bound::AtMost && order >= 0) ||
          (bound == Bound::Above && order < 0) || (bound == Bound::Below && order > 0))
        return true;
    }
    return false;
  }

 private:
  // Without bounds only an equal part matches: compared as it is made, up
  // to the first character that differs (a key holding "<", ">" or "=" is
  // longer than the part it takes, and equals none).
  bool equalsKey(std::string_view name) const {
    if (length_ != k_.size()) return false;
    size_t made = 0;
    for (size_t at = 0; at < name.size() && made < length_; ++at) {
      if (name[at] == ' ') continue;
      if (static_cast<char>(keys::upperCaseLetter(static_cast<uint8_t>(name[at]))) != k_[made]) return false;
      ++made;
    }
    return made == length_;
  }

  std::string k_;
  size_t length_ = 0;
  std::vector<std::pair<std::string, Bound>> bounds_;
  mutable std::string p_;  // the name's part, kept for its room
};

}  // namespace

// Key and name, upper-cased and without blanks, are compared over as many
// characters of the name as the key has, less one if the key holds "<" or
// ">" and one more if it holds "=": equal, or after a leading ">=", "<=", ">"
// or "<" the name's part at or above, at or below, above or below the rest
// of the key. An empty key matches every name. Texts compare as byte strings
// (std::string compares its characters as unsigned bytes).
bool nameMatchesKey(const std::string& key, const std::string& name) { return KeyMatch(key).matches(name); }

bool findRecordByName(const std::string& key) {
  const std::string k = upperCaseLetters(key);
  const KeyMatch match(k);
  int n = recordCount();
  int lo = 0, hi = n, mid = lo + (hi - lo) / 2;
  bool found = false, last = false;
  if (n > 0) {
    do {
      seekRecord(mid);
      readRecord();
      const std::string name = upperCaseLetters(std::string(currentKey()));
      if (lo == mid || hi == mid) last = true;
      if (match.matches(name)) {
        found = true;
      } else {
        if (k <= name) hi = mid;
        else lo = mid;
        mid = lo + (hi - lo) / 2;
      }
    } while (!last && !found);
  }
  if (found) return true;

  const ColorScheme& c = screenColors();
  openWindow(10, 15, 70, 18, c.messageFrame, c.messageBackground);
  crt::write(" Binary search failed. Attempting sequential search...");
  crt::present();  // the scan may take long: the notice stands on the screen meanwhile
  n = recordCount();
  // The records straight from the file: the scan reads every one of them.
  DatabaseModuleState& s = databaseState();
  for (int i = n; i >= 1 && !found; --i) {
    s.file->seek(i - 1);
    s.file->read(s.currentRecord);
    if (match.matches(currentKey())) found = true;
  }
  closeWindow();
  return found;
}
