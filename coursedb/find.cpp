// Find by course name: a binary search that assumes the file is in name
// order, then, when that finds nothing, a scan from the last record to the
// first.
#include <algorithm>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "platform/crt.h"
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

}  // namespace

// Key and name, upper-cased and without blanks, are compared over as many
// characters of the name as the key has, less one if the key holds "<" or
// ">" and one more if it holds "=": equal, or after a leading ">=", "<=", ">"
// or "<" the name's part at or above, at or below, above or below the rest
// of the key. An empty key matches every name. Texts compare as byte strings
// (std::string compares its characters as unsigned bytes).
bool nameMatchesKey(const std::string& key, const std::string& name) {
  std::string k = withoutSpaces(upperCaseLetters(key));
  const std::string m = withoutSpaces(upperCaseLetters(name));
  size_t length = k.size();
  if (k.find_first_of("<>") != std::string::npos) --length;
  if (k.find('=') != std::string::npos) --length;
  const std::string p = m.substr(0, std::min(length, m.size()));
  bool match = k == p;
  if (k.empty()) match = true;
  if (!match && startsWith(k, ">=")) {
    k = part(k, 2, length);
    match = k <= p;
  }
  if (!match && startsWith(k, "<=")) {
    k = part(k, 2, length);
    match = k >= p;
  }
  if (!match && startsWith(k, ">")) {
    k = part(k, 1, length);
    match = k < p;
  }
  if (!match && startsWith(k, "<")) {
    k = part(k, 1, length);
    match = k > p;
  }
  return match;
}

bool findRecordByName(const std::string& key) {
  const std::string k = upperCaseLetters(key);
  int n = recordCount();
  int lo = 0, hi = n, mid = lo + (hi - lo) / 2;
  bool found = false, last = false;
  if (n > 0) {
    do {
      seekRecord(mid);
      readRecord();
      const std::string name = upperCaseLetters(currentKey());
      if (lo == mid || hi == mid) last = true;
      if (nameMatchesKey(k, name)) {
        found = true;
      } else {
        if (k <= name)
          hi = mid;
        else
          lo = mid;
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
  for (int i = n; i >= 1 && !found; --i) {
    seekRecord(i - 1);
    readRecord();
    if (nameMatchesKey(k, upperCaseLetters(currentKey()))) found = true;
  }
  closeWindow();
  return found;
}
