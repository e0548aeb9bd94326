#pragma once
// The find's key held against course names, the same for both databases and
// for every program that looks a course up: key and name upper-cased and
// without blanks, compared over as many characters of the name as the key
// has, less one if the key holds "<" or ">" and one more if it holds "=":
// equal, or after a leading ">=", "<=", ">" or "<" the name's part at or
// above, at or below, above or below the rest of the key. An empty key
// matches every name. Texts compare as byte strings.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The key worked out once for every name it is held against.
class CourseNameKey {
 public:
  explicit CourseNameKey(const std::string& key);
  // The name as it is stored: any case, blanks anywhere.
  bool matches(std::string_view name) const;
  // The key as the match reads it: upper case, without blanks.
  const std::string& text() const { return k_; }

 private:
  enum class Bound { AtLeast, AtMost, Above, Below };
  bool equalsKey(std::string_view name) const;

  std::string k_;
  size_t length_ = 0;
  // The bounds the leading operators leave, each tried in turn when the ones
  // before it failed.
  std::vector<std::pair<std::string, Bound>> bounds_;
  mutable std::string p_;  // the name's part, kept for its room
};

bool nameMatchesKey(const std::string& key, const std::string& name);
// The text with each letter a..z in upper case, blanks removed: what the
// match makes of a key or a name.
std::string matchedForm(std::string_view text);
