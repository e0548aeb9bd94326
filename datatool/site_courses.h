#pragma once
// The courses of the site: the overviews joined with the directory entries
// by course name, deleted records of either left out.
//
// The rule: two names are the same course when they are equal once the
// blanks at both ends are dropped and the letters a to z are taken as
// capitals (as the find takes them); a name that is empty then matches
// nothing. Each overview, in the order of its file, takes the first entry
// of the directory with its name that no overview took before it, so two
// overviews of one name meet the first two entries of that name in turn.
// An overview without an entry, and each entry that no overview took, is
// a course of its own, the other half empty: the overviews' courses first,
// then the entries' in the order of theirs.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/directory_record.h"
#include "formats/overview_record.h"

namespace datatool {

struct SiteCourse {
  const OverviewRecord* overview = nullptr;    // none when the directory alone has the course
  const DirectoryRecord* directory = nullptr;  // none when the overviews alone have it
};

// A name as the rule compares it.
std::string courseKey(const std::string& cp437Name);

std::vector<SiteCourse> joinCourses(std::span<const OverviewRecord> overviews,
                                    std::span<const DirectoryRecord> directory);

// Whole records out of a file's bytes (a part of a record at the end left
// out).
std::vector<OverviewRecord> overviewRecords(std::span<const uint8_t> bytes);
std::vector<DirectoryRecord> directoryRecords(std::span<const uint8_t> bytes);

}  // namespace datatool
