// parvella-data site: a static site of the data folder, written whole into
// the folder named: the courses' index, a page per course and a page per
// player, readable from the folder itself with no network.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "datatool/command.h"
#include "datatool/data_files.h"
#include "datatool/player_history_file.h"
#include "datatool/site.h"
#include "datatool/site_folder.h"
#include "datatool/site_html.h"
#include "datatool/site_pages.h"
#include "datatool/site_parallel.h"
#include "platform/files/folders.h"

namespace datatool {
namespace {

struct SiteData {
  std::vector<OverviewRecord> overviews;
  std::vector<DirectoryRecord> directory;
  std::vector<SitePlayer> players;
  bool problems = false;  // a player's file left out
};

std::vector<uint8_t> databaseBytes(const Invocation& invocation, const char* name, int recordSize) {
  HeldFile held(dataPath(invocation, name), recordSize, true);
  return held.readAll();
}

// A player's file is any ".dat" file but the handicap calculation's
// scratch file, as check takes them. One the module would report as
// damaged (too short, its header out of range) is named on standard error
// and left out; one that cannot be read ends the command, so that a disk's
// failure never puts a site without the player in the old one's place.
void readPlayers(const Invocation& invocation, SiteData& data) {
  const std::string where = invocation.dataFolder.empty() ? "." : invocation.dataFolder;
  std::vector<std::string> names;
  if (const int err = platform::folderNames(where, names); err != 0)
    failOnFile(where, platform::codeForErrno(err, false));
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!name.ends_with(".dat") || name == "sort.dat") continue;
    try {
      data.players.push_back({name, readPlayerHistory(invocation, name).history});
    } catch (const CommandFailure& failure) {
      if (failure.exitCode == kExitFileError) throw;
      std::cerr << "parvella-data: " << failure.message << " (left out of the site)\n";
      data.problems = true;
    }
  }
}

SiteData readData(const Invocation& invocation) {
  SiteData data;
  data.overviews = overviewRecords(databaseBytes(invocation, "OVERVIEW.DAT", sizeof(OverviewRecord)));
  data.directory = directoryRecords(databaseBytes(invocation, "COURSE.DAT", sizeof(DirectoryRecord)));
  readPlayers(invocation, data);
  return data;
}

// A folder of the courses' pages, each page made in one buffer, its room
// kept from page to page.
void writeCourseFolder(SiteFolder& site, const std::vector<SiteCourse>& courses, size_t folder) {
  std::string html;
  for (size_t i = folder * kCoursesPerFolder; i < std::min(courses.size(), (folder + 1) * kCoursesPerFolder); ++i) {
    html.clear();
    appendCoursePage(html, courses[i]);
    site.write(coursePageName(i), html);
  }
}

// The players' pages, on one thread: their charts are the one drawing
// with cairo.
void writePlayerPages(SiteFolder& site, const std::vector<SitePlayer>& players) {
  std::string html;
  for (size_t i = 0; i < players.size(); ++i) {
    html.clear();
    appendPlayerPage(html, players[i]);
    site.write(playerPageName(i), html);
  }
}

// The players' pages and the courses' folders side by side, the players
// (the longest task) first.
void writeSite(SiteFolder& site, const SiteData& data, unsigned threads) {
  const std::vector<SiteCourse> courses = joinCourses(data.overviews, data.directory);
  std::string html;
  site.write("site.css", kSiteStyleSheet);
  appendIndexPage(html, courses, data.players);
  site.write("index.html", html);
  site.makeFolder("players");
  site.makeFolder("courses");
  const size_t folders = (courses.size() + kCoursesPerFolder - 1) / kCoursesPerFolder;
  for (size_t f = 0; f < folders; ++f) site.makeFolder(courseFolderName(f * kCoursesPerFolder));
  inParallel(folders + 1, threads, [&](size_t task) {
    if (task == 0) writePlayerPages(site, data.players);
    else writeCourseFolder(site, courses, task - 1);
  });
}

}  // namespace

void writeDataSite(Invocation& invocation, const std::string& folder, unsigned threads) {
  SiteFolder site(folder, invocation.dataFolder, threads);
  const SiteData data = readData(invocation);
  writeSite(site, data, threads);
  site.finish();
  if (data.problems) invocation.exitCode = kExitProblems;
}

namespace {

void runSite(Invocation& invocation, const std::string& folder) { writeDataSite(invocation, folder, siteThreads()); }

}  // namespace

void addSiteCommand(CLI::App& app, Invocation& invocation) {
  auto folder = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand(
      "site", "Write a static site of the data folder: the courses' index, a page per course and per player");
  sub->add_option("dir", *folder, "The site's folder: missing, empty, or a site written before, which is replaced")
      ->type_name("DIR")
      ->required();
  sub->callback([folder, &invocation] { runSite(invocation, *folder); });
}

}  // namespace datatool
