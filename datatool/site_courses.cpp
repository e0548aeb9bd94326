/*
 * Turns the raw bytes of the two course files into records and pairs them by name. The directory's
 * entries are queued under their keys first, then each overview takes the front of its queue, and
 * what was not taken follows at the end. The joined courses point into the spans passed in, so the
 * records must outlive them and not move.
 */
#include "datatool/site_courses.h"

#include <cstring>
#include <deque>
#include <unordered_map>

namespace datatool {
namespace {

template <typename Record>
std::vector<Record> recordsOf(std::span<const uint8_t> bytes) {
  std::vector<Record> records(bytes.size() / sizeof(Record));
  // With no whole record there is nothing to copy, and the pointers could be null, which memcpy
  // does not allow even for zero bytes.
  if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
  return records;
}

}  // namespace

std::string courseKey(const std::string& cp437Name) {
  const size_t first = cp437Name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string key = cp437Name.substr(first, cp437Name.find_last_not_of(' ') - first + 1);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

std::vector<SiteCourse> joinCourses(std::span<const OverviewRecord> overviews,
                                    std::span<const DirectoryRecord> directory) {
  std::unordered_map<std::string, std::deque<size_t>> byName;  // entries not yet taken, in file order
  std::vector<bool> taken(directory.size());
  for (size_t i = 0; i < directory.size(); ++i) {
    if (isDeleted(directory[i])) continue;
    const std::string key = courseKey(directory[i].courseName.str());
    // An entry with a blank name is not queued, but it stays untaken and so still gets a course
    // from the last loop.
    if (!key.empty()) byName[key].push_back(i);
  }
  std::vector<SiteCourse> courses;
  for (const OverviewRecord& o : overviews) {
    if (isDeleted(o)) continue;
    SiteCourse course{&o, nullptr};
    const std::string key = courseKey(o.courseName.str());
    // An emptied queue stays in the map, so finding the key is not enough and the queue is tested
    // too.
    auto found = key.empty() ? byName.end() : byName.find(key);
    if (found != byName.end() && !found->second.empty()) {
      course.directory = &directory[found->second.front()];
      taken[found->second.front()] = true;
      found->second.pop_front();
    }
    courses.push_back(course);
  }
  for (size_t i = 0; i < directory.size(); ++i)
    if (!taken[i] && !isDeleted(directory[i])) courses.push_back({nullptr, &directory[i]});
  return courses;
}

std::vector<OverviewRecord> overviewRecords(std::span<const uint8_t> bytes) { return recordsOf<OverviewRecord>(bytes); }

std::vector<DirectoryRecord> directoryRecords(std::span<const uint8_t> bytes) {
  return recordsOf<DirectoryRecord>(bytes);
}

}  // namespace datatool
