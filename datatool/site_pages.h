#pragma once
// The site's pages, each as one HTML document: the index of the courses
// and players, a page per course and a page per player.
#include <string>
#include <vector>

#include "datatool/history.h"
#include "datatool/site_courses.h"

namespace datatool {

struct SitePlayer {
  std::string fileName;  // the player's file, its name in the folder (CP437)
  PlayerHistory history;
};

// The courses' pages stand in folders of this many, courses/0/ for the
// first, so that no folder grows large and the folders are written side
// by side.
inline constexpr size_t kCoursesPerFolder = 1000;
// The folder of course i's page (0-based), and its page, from the site's
// top; player i's page.
std::string courseFolderName(size_t i);
std::string coursePageName(size_t i);
std::string playerPageName(size_t i);

// Each appended to `html`.
void appendIndexPage(std::string& html, const std::vector<SiteCourse>& courses, const std::vector<SitePlayer>& players);
void appendCoursePage(std::string& html, const SiteCourse& course);
void appendPlayerPage(std::string& html, const SitePlayer& player);

// A course's name as the site shows it: the overview's, else the
// directory's; "(no name)" when it is blank.
std::string courseTitle(const SiteCourse& course);

}  // namespace datatool
