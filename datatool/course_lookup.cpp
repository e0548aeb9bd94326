/*
 * Turns a typed course name into one record of COURSE.DAT. lookUpCourse reads the whole file,
 * recodes the key to the PC set and lets coursesNamed filter the records, then accepts exactly one
 * match. None or several throw a CommandFailure with kExitUsage, and for several namesOf lists the
 * candidates.
 */
#include "datatool/course_lookup.h"

#include <cstring>

#include "datatool/data_files.h"
#include "formats/course_name_key.h"
#include "formats/cp437_text.h"
#include "platform/core/cp437.h"

namespace datatool {
namespace {

constexpr size_t kNamesShown = 8;

std::string utf8(const std::string& cp437Text) { return platform::cp437::toTerminalText(cp437Text, true); }

std::vector<DirectoryRecord> recordsOf(const std::vector<uint8_t>& bytes) {
  // The division drops a part of a record at the end. The memcpy relies on DirectoryRecord having
  // the same layout as a record on disk.
  std::vector<DirectoryRecord> records(bytes.size() / sizeof(DirectoryRecord));
  if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(DirectoryRecord));
  return records;
}

std::string namesOf(const std::vector<DirectoryRecord>& found) {
  std::string names;
  for (size_t i = 0; i < found.size() && i < kNamesShown; ++i)
    names += (i == 0 ? "" : "; ") + utf8(found[i].courseName.str());
  // Eleven matches give eight names and then "; and 3 more".
  if (found.size() > kNamesShown) names += "; and " + std::to_string(found.size() - kNamesShown) + " more";
  return names;
}

}  // namespace

std::vector<DirectoryRecord> coursesNamed(const std::vector<DirectoryRecord>& records, const std::string& key) {
  const CourseNameKey match(key);
  std::vector<DirectoryRecord> found, whole;
  for (const DirectoryRecord& r : records) {
    if (isDeleted(r) || !match.matches(r.courseName.str())) continue;
    found.push_back(r);
    if (matchedForm(r.courseName.str()) == match.text()) whole.push_back(r);
  }
  // With courses "Oak" and "Oak Hill", the key "Oak" matches both but equals only the first, so
  // that one is returned. Two courses both named "Oak" leave two in whole, and all matches go back
  // to the caller.
  return whole.size() == 1 ? whole : found;
}

DirectoryRecord lookUpCourse(const Invocation& invocation, const std::string& key) {
  const std::string path = dataPath(invocation, "COURSE.DAT");
  HeldFile file(path, sizeof(DirectoryRecord), false);
  // The names are in the PC set: a key typed in UTF-8 is matched in it too.
  std::string cp437Key, error;
  // A key that cannot be converted is matched with its bytes as typed.
  if (!formats::utf8ToCp437(key, cp437Key, error)) cp437Key = key;
  const std::vector<DirectoryRecord> found = coursesNamed(recordsOf(file.readAll()), cp437Key);
  const std::string named = "\"" + key + "\"";
  if (found.empty()) throw CommandFailure{kExitUsage, named + ": no course of " + path + " has that name"};
  if (found.size() > 1)
    throw CommandFailure{kExitUsage, named + ": " + std::to_string(found.size()) + " courses of " + path +
                                         " have that name (" + namesOf(found) + "); name one more fully"};
  return found.front();
}

}  // namespace datatool
