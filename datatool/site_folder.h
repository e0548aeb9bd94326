#pragma once
// The folder a site is written to, replaced whole by every run: the new
// site is written in a work folder beside it (a unique work name of the
// folder's), then put in its place in one step, and only then is the old
// site removed. The folder named must be missing, empty or a site written
// before, known by its marker file and holding nothing a site does not:
// anything else (a file of the user's, a link, a data folder) is refused
// before anything is written. No link is followed, none is written
// through.
#include <string>
#include <string_view>

namespace datatool {

// The file that marks a folder as a site this command wrote.
inline constexpr const char* kSiteMarker = ".parvella-site";

class SiteFolder {
 public:
  // Refuses (exit code 2) a folder that is no site, a link, or the data
  // folder `dataFolder`; then makes the work folder. A site is removed on
  // `threads` threads.
  SiteFolder(const std::string& folder, const std::string& dataFolder, unsigned threads);
  ~SiteFolder();  // not finished: the work folder and what it holds removed
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  // A folder in the site ("courses").
  void makeFolder(const std::string& name);
  // A file of the site ("index.html", "courses/0/1.html"), made anew;
  // files may be written from several threads at once.
  void write(const std::string& name, std::string_view bytes);
  // The marker written, the new site put in place, the old one removed.
  void finish();

 private:
  std::string folder_, work_;
  unsigned threads_;
  bool finished_ = false;
};

// Whether the names under a folder (as platform::folderTree lists them)
// are those of a site: the marker, index.html, site.css, the folders of
// courses/ with the courses' pages, and the players' pages in players/.
bool isSiteName(const std::string& name, bool folder);

}  // namespace datatool
