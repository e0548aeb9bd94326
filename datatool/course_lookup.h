#pragma once
// A course of the directory (COURSE.DAT) looked up by its name as the
// record browser's find matches a key (formats/course_name_key.h), for the
// commands that print a course.
#include <string>
#include <vector>

#include "datatool/command.h"
#include "formats/directory_record.h"

namespace datatool {

// The records of `records` (deleted ones passed over) whose names the key
// matches, in file order. When one name equals the whole key (blanks and
// letter case aside) and no other does, that one alone: a full name picks
// its course though longer names begin with it.
std::vector<DirectoryRecord> coursesNamed(const std::vector<DirectoryRecord>& records, const std::string& key);

// The one course of the data folder's COURSE.DAT the key names; a key that
// names none, or several, ends the command (exit code 2) with a message
// that says so and names them.
DirectoryRecord lookUpCourse(const Invocation& invocation, const std::string& key);

}  // namespace datatool
