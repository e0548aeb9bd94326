// A course looked up by name as the record browser's find matches it: the
// one course a key names, a full name before longer names that begin with
// it, deleted records passed over, and a key naming several or none.
#include "datatool/course_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datatool::coursesNamed;

DirectoryRecord named(const std::string& name) {
  DirectoryRecord r{};
  r.courseName.set(name);
  return r;
}

DirectoryRecord deleted() {
  DirectoryRecord r{};
  for (int offset : kDirectoryDeletionTexts) {
    auto* bytes = reinterpret_cast<uint8_t*>(&r) + offset;
    bytes[0] = 1;
    bytes[1] = ' ';
  }
  return r;
}

std::vector<std::string> namesOf(const std::vector<DirectoryRecord>& found) {
  std::vector<std::string> names;
  for (const DirectoryRecord& r : found) names.push_back(r.courseName.str());
  return names;
}

TEST(CoursesNamed, TheFindsMatchWithAWholeNameFirst) {
  const std::vector<DirectoryRecord> file = {named("Oak Hill"),  named("Oak Hill East"), deleted(),
                                             named("MAPLE RUN"), named("Hillside"),      named("Hillside")};
  struct Case {
    const char* key;
    std::vector<std::string> found;
  } cases[] = {
      {"maple", {"MAPLE RUN"}},
      {"MapleRun", {"MAPLE RUN"}},             // blanks and case aside
      {"oak", {"Oak Hill", "Oak Hill East"}},  // several begin with it
      {"oak hill", {"Oak Hill"}},              // the whole name picks its course
      {"OAKHILLEAST", {"Oak Hill East"}},
      {"oak hill e", {"Oak Hill East"}},
      {"hillside", {"Hillside", "Hillside"}},  // two of one name: neither is picked
      {"pine", {}},
      {"hill", {"Hillside", "Hillside"}},      // a prefix, not a part
      {">=O", {"Oak Hill", "Oak Hill East"}},  // the find's bounds
      {"<H", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, namesOf(coursesNamed(file, c.key))) << c.key;
  // The deleted record's blank name matches an empty key no more than any
  // other key: deleted records are passed over.
  EXPECT_EQ(5u, coursesNamed(file, "").size());
}

}  // namespace
