#include "formats/course_name_key.h"

#include <algorithm>

#include "platform/core/letter_case.h"

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// At most `length` characters from `from`; nothing past the end.
std::string part(const std::string& text, size_t from, size_t length) {
  return from < text.size() ? text.substr(from, length) : std::string();
}

}  // namespace

std::string matchedForm(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += letter_case::upperCaseLetter(c);
  return out;
}

CourseNameKey::CourseNameKey(const std::string& key) : k_(matchedForm(key)) {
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

bool CourseNameKey::matches(std::string_view name) const {
  if (k_.empty()) return true;
  if (bounds_.empty()) return equalsKey(name);
  p_.clear();
  for (size_t at = 0; at < name.size() && p_.size() < length_; ++at)
    if (name[at] != ' ') p_ += letter_case::upperCaseLetter(name[at]);
  if (k_ == p_) return true;
  for (const auto& [k, bound] : bounds_) {
    const int order = k.compare(p_);
    if ((bound == Bound::AtLeast && order <= 0) || (bound == Bound::AtMost && order >= 0) ||
        (bound == Bound::Above && order < 0) || (bound == Bound::Below && order > 0))
      return true;
  }
  return false;
}

// Without bounds only an equal part matches: compared as it is made, up to
// the first character that differs (a key holding "<", ">" or "=" is longer
// than the part it takes, and equals none).
bool CourseNameKey::equalsKey(std::string_view name) const {
  if (length_ != k_.size()) return false;
  size_t made = 0;
  for (size_t at = 0; at < name.size() && made < length_; ++at) {
    if (name[at] == ' ') continue;
    if (letter_case::upperCaseLetter(name[at]) != k_[made]) return false;
    ++made;
  }
  return made == length_;
}

bool nameMatchesKey(const std::string& key, const std::string& name) { return CourseNameKey(key).matches(name); }
