// The site of a data folder: the join of the overviews with the directory
// by name, every text of the files escaped, and the folder it goes to
// replaced whole, refused when it is anything but a site written before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "data_command_run.h"
#include "datatool/site.h"
#include "datatool/site_courses.h"
#include "datatool/site_folder.h"
#include "faulty_data_folder.h"
#include "formats/deletion.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using datatool_test::runCapturing;

// Starting from a zeroed record leaves the other texts empty and gives every byte written to a
// test file a known value.
OverviewRecord overview(const std::string& name) {
  OverviewRecord r{};
  r.courseName.set(name);
  return r;
}

// The city tells two entries of one name apart in the join.
DirectoryRecord entry(const std::string& name, const std::string& city = "") {
  DirectoryRecord r{};
  r.courseName.set(name);
  r.city.set(city);
  return r;
}

// A record counts as deleted only when each of its texts is one blank. A text left empty here
// would make it an ordinary record again, so a text added to the record must be added here too.
OverviewRecord deletedOverview() {
  OverviewRecord r = overview(" ");
  r.proShop.set(" ");
  r.clubHouse.set(" ");
  for (auto& c : r.comments) c.set(" ");
  return r;
}

// Each course as "overview name | directory name" ("-" for a half missing).
std::vector<std::string> joined(const std::vector<OverviewRecord>& o, const std::vector<DirectoryRecord>& d) {
  // The rows keep the order joinCourses gives, so the expected lists below test the order as well
  // as the pairs.
  std::vector<std::string> rows;
  for (const datatool::SiteCourse& c : datatool::joinCourses(o, d))
    rows.push_back((c.overview ? c.overview->courseName.str() : "-") + " | " +
                   (c.directory ? c.directory->courseName.str() +
                                      (c.directory->city.str().empty() ? "" : " in " + c.directory->city.str())
                                : "-"));
  return rows;
}

TEST(SiteJoin, MatchesNamesTrimmedAndInAnyCaseOfTheLetters) {
  struct Case {
    const char* what;
    std::vector<OverviewRecord> overviews;
    std::vector<DirectoryRecord> directory;
    std::vector<std::string> expected;
  };
  // Names are shown as stored, so the blanks trimmed for matching still appear in the expected
  // rows. An unmatched pair gives two rows, the overview's first and the directory's after it.
  const Case cases[] = {
      {"the same name", {overview("Oak Hill")}, {entry("Oak Hill")}, {"Oak Hill | Oak Hill"}},
      {"letters in another case", {overview("OAK hill")}, {entry("oak HILL")}, {"OAK hill | oak HILL"}},
      {"blanks at the ends", {overview("  Oak Hill ")}, {entry("Oak Hill")}, {"  Oak Hill  | Oak Hill"}},
      {"blanks inside differ", {overview("Oak  Hill")}, {entry("Oak Hill")}, {"Oak  Hill | -", "- | Oak Hill"}},
      {"a name that only begins alike", {overview("Oak")}, {entry("Oak Hill")}, {"Oak | -", "- | Oak Hill"}},
      {"empty names match nothing", {overview("")}, {entry("")}, {" | -", "- | "}},
      {"two of one name meet in turn",
       {overview("Pines"), overview("Pines")},
       {entry("Pines", "North"), entry("Pines", "South")},
       {"Pines | Pines in North", "Pines | Pines in South"}},
      {"an entry no overview took comes after the overviews, in its file's order",
       {overview("Birch"), overview("Alder")},
       {entry("Cedar"), entry("Alder")},
       {"Birch | -", "Alder | Alder", "- | Cedar"}},
      {"deleted records are left out on both sides",
       {deletedOverview(), overview("Elm")},
       {[] {
         // entry leaves every text but the name and city empty, so the others are set to one blank
         // here; otherwise the record would not count as deleted and would come out as a row of
         // its own.
         DirectoryRecord d = entry(" ");
         for (auto* t : {&d.address}) t->set(" ");
         d.city.set(" ");
         d.postalCode.set(" ");
         d.proShopNumber.set(" ");
         d.clubHouseNumber.set(" ");
         d.nineteenthHole.set(" ");
         d.teesPlayed.set(" ");
         return d;
       }()},
       {"Elm | -"}},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(c.overviews, c.directory), c.expected) << c.what;
}

// A data folder with a few courses and a player, and the site's folder
// beside it.
class SiteTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only the data folder is made; the site's folder doesn't exist yet, so the first run has to
    // create it.
    fs::create_directory(data);
    // The directory spells the first course in small letters, so its city reaches the page only
    // through a join that ignores case. The second name carries markup, quotes and two bytes
    // outside printable ASCII for the escaping test.
    writeData({overview("Alder Creek"), overview("Birch <b>Links</b> & \"Co\" 'x'\x82\x01")},
              {entry("alder creek", "Millbrook")});
    datatool_test::writeFile(data / "JOHNSMIT.dat", datatool_test::playerFile(6));
  }

  // The records are written just as they lie in memory, one after another, and an empty vector
  // gives a file with no records.
  void writeData(const std::vector<OverviewRecord>& o, const std::vector<DirectoryRecord>& d) {
    datatool_test::writeFile(data / "OVERVIEW.DAT",
                             std::string(reinterpret_cast<const char*>(o.data()), o.size() * sizeof(OverviewRecord)));
    datatool_test::writeFile(data / "COURSE.DAT",
                             std::string(reinterpret_cast<const char*>(d.data()), d.size() * sizeof(DirectoryRecord)));
  }

  int site(std::string& err) { return runCapturing({"--data", data.string(), "site", out.string()}, err); }

  // Every file under the folder with its bytes.
  static std::map<std::string, std::string> tree(const fs::path& root) {
    // Only files are listed, under paths relative to the root, so two trees can be compared
    // wherever they stand. An empty folder doesn't show in the result.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = datatool_test::fileBytesOf(e.path());
    return files;
  }

  // Names beside the site that are no data folder and no site: work folders.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    // The iterator doesn't go into subfolders, so a work folder counts as one name however much it
    // holds.
    for (const auto& e : fs::directory_iterator(top.path()))
      if (e.path() != data && e.path() != out) names.push_back(e.path().filename().string());
    return names;
  }

  testsupport::TempFolder top{"parvella-site"};
  // Both paths are built from top, which therefore has to be declared before them.
  fs::path data = top / "data", out = top / "site";
};

TEST_F(SiteTest, WritesTheIndexAPagePerCourseAndPlayerAndItsMarker) {
  std::string err;
  ASSERT_EQ(site(err), datatool::kExitClean) << err;
  const auto files = tree(out);
  for (const char* name :
       {"index.html", "site.css", datatool::kSiteMarker, "courses/0/1.html", "courses/0/2.html", "players/1.html"})
    EXPECT_TRUE(files.contains(name)) << name;
  // With the six names found above, this count shows that nothing else was written.
  EXPECT_EQ(files.size(), 6u);
  EXPECT_NE(files.at("courses/0/1.html").find("Millbrook"), std::string::npos) << "joined in any case";
  EXPECT_NE(files.at("players/1.html").find("<svg"), std::string::npos);
  EXPECT_NE(files.at("players/1.html").find("<title>Handicap trend: JOHNSMIT.dat"), std::string::npos);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SiteTest, EscapesEveryTextAndDecodesThePcCharacterSet) {
  std::string err;
  ASSERT_EQ(site(err), datatool::kExitClean) << err;
  const auto files = tree(out);
  // The last two characters come from the bytes 0x82 and 0x01 of the name, which the PC character
  // set shows as é and ☺. The page has to hold them as UTF-8.
  const std::string escaped = "Birch &lt;b&gt;Links&lt;/b&gt; &amp; &quot;Co&quot; &#39;x&#39;\u00e9\u263a";
  for (const char* page : {"index.html", "courses/0/2.html"}) {
    EXPECT_NE(files.at(page).find(escaped), std::string::npos) << page;
    // Finding the escaped name once doesn't rule out a raw copy elsewhere on the page, so the bare
    // tag is looked for too.
    EXPECT_EQ(files.at(page).find("<b>"), std::string::npos) << page;
  }
}

TEST_F(SiteTest, ANewRunReplacesTheSiteWhole) {
  std::string err;
  ASSERT_EQ(site(err), datatool::kExitClean) << err;
  // Going from two courses to one makes a leftover visible: writing over the old folder would
  // leave courses/0/2.html behind. The directory is emptied as well, so that Alder can't come back
  // from there.
  writeData({overview("Cedar")}, {});
  ASSERT_EQ(site(err), datatool::kExitClean) << err;
  const auto files = tree(out);
  EXPECT_FALSE(files.contains("courses/0/2.html")) << "a page of the old site is left";
  EXPECT_NE(files.at("index.html").find("Cedar"), std::string::npos);
  EXPECT_EQ(files.at("index.html").find("Alder"), std::string::npos);
  EXPECT_EQ(leftovers(), std::vector<std::string>{}) << "the old site is removed once the new one is in place";
}

TEST_F(SiteTest, LeavesADamagedPlayersFileOutAndSaysSo) {
  datatool_test::writeFile(data / "SHORT.dat", "too short");
  std::string err;
  // A damaged player's file doesn't stop the run: the exit code reports the problem, but the site
  // is written with the players that can be read.
  ASSERT_EQ(site(err), datatool::kExitProblems);
  EXPECT_NE(err.find("SHORT.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("left out of the site"), std::string::npos) << err;
  const auto files = tree(out);
  EXPECT_TRUE(files.contains("players/1.html"));
  EXPECT_FALSE(files.contains("players/2.html"));
  EXPECT_EQ(files.at("index.html").find("SHORT"), std::string::npos);
}

TEST_F(SiteTest, RefusesAFolderThatIsNoSiteAndWritesNothing) {
  struct Case {
    const char* what;
    // Lambdas that capture nothing convert to this plain pointer, so each case gets the folders as
    // arguments.
    void (*make)(const fs::path& out, const fs::path& data);
  };
  const Case cases[] = {
      {"a folder of the user's",
       [](const fs::path& o, const fs::path&) { datatool_test::writeFile(o / "notes.txt", "mine"); }},
      {"a site with a file of the user's added",
       [](const fs::path& o, const fs::path&) {
         // The marker and the index make the folder look like a site, so the stray file in courses
         // has to be what gets it refused.
         datatool_test::writeFile(o / datatool::kSiteMarker, "");
         datatool_test::writeFile(o / "index.html", "");
         datatool_test::writeFile(o / "courses/notes.txt", "mine");
       }},
      {"files without the marker",
       [](const fs::path& o, const fs::path&) { datatool_test::writeFile(o / "index.html", "mine"); }},
      {"a site holding a link",
       [](const fs::path& o, const fs::path& d) {
         datatool_test::writeFile(o / datatool::kSiteMarker, "");
         // The link bears a name that a site really has, so a check by names alone would accept
         // it.
         fs::create_symlink(d / "OVERVIEW.DAT", o / "index.html");
       }},
  };
  for (const Case& c : cases) {
    // remove_all takes away a link itself and not what it points to, so clearing the folder can't
    // harm the data file.
    fs::remove_all(out);
    fs::create_directories(out / "courses");
    c.make(out, data);
    // Taken after the case has set up its files, so the comparison below shows whether the refused
    // run changed, added or removed one.
    std::map<std::string, std::string> before = tree(out);
    std::string err;
    EXPECT_EQ(site(err), datatool::kExitUsage) << c.what;
    EXPECT_NE(err.find("nothing was written"), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(tree(out), before) << c.what;
    EXPECT_EQ(leftovers(), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(SiteTest, RefusesALinkAFileAndTheDataFolder) {
  fs::create_directory(top / "elsewhere");
  // The target is empty, so any file written through the link would show there afterwards.
  fs::create_directory_symlink(top / "elsewhere", out);
  std::string err;
  EXPECT_EQ(site(err), datatool::kExitUsage);
  EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(top / "elsewhere"));
  EXPECT_TRUE(fs::is_symlink(out));
  // Removes the link only; the folder it pointed to is removed by the next line.
  fs::remove(out);
  fs::remove(top / "elsewhere");
  datatool_test::writeFile(out, "mine");
  EXPECT_EQ(site(err), datatool::kExitUsage);
  EXPECT_EQ(datatool_test::fileBytesOf(out), "mine");
  fs::remove(out);
  const auto dataBefore = tree(data);
  EXPECT_EQ(runCapturing({"--data", data.string(), "site", data.string()}, err), datatool::kExitUsage);
  EXPECT_EQ(tree(data), dataBefore);
  // Of these names only COURSE.DAT exists in the fixture's data folder, so the refusal has to come
  // from the name and not from a file found there.
  for (const char* name : {"PLAYER.dat", "COURSE.DAT", "parvella.cnf"}) {
    EXPECT_EQ(runCapturing({"--data", data.string(), "site", (data / name).string()}, err), datatool::kExitUsage)
        << name;
    EXPECT_NE(err.find("name of a data file"), std::string::npos) << err;
  }
  // The tree lists files only, so a site folder made under this name but left empty would not show
  // in it; this check would catch it.
  EXPECT_FALSE(fs::exists(data / "PLAYER.dat"));
  EXPECT_EQ(tree(data), dataBefore);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// Every file call of a run failed in turn, with each fault: the run fails
// and leaves the old site as it was, or it succeeds and the new site is
// whole; no work folder is ever left.
class SiteFaultTest : public datatool_test::FaultyDataFolder {
 protected:
  SiteFaultTest() : FaultyDataFolder("parvella-site-faults") {}

  // Calls the site writer directly, so a failure arrives as an exception carrying its exit code.
  // It is caught before the captured output is fetched, so the capture ends on both paths and the
  // next run can start its own.
  int writeSite() {
    datatool::Invocation invocation;
    invocation.dataFolder = (dir / "data").string();
    testing::internal::CaptureStderr();
    int code = 0;
    try {
      datatool::writeDataSite(invocation, (dir / "site").string(), 1);
      code = invocation.exitCode;
    } catch (const datatool::CommandFailure& f) {
      code = f.exitCode;
    }
    errors = testing::internal::GetCapturedStderr();
    return code;
  }
};

// Every file under the folder with its bytes, the numbers cairo gives its
// drawings in an SVG (one more for each drawing the process makes) taken
// out.
std::map<std::string, std::string> treeOf(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string bytes = datatool_test::fileBytesOf(e.path());
    // The text searched for is 11 characters long, so everything from there to the closing quote
    // is cut: id="surface12" becomes id="surface". Without this, two runs over the same data would
    // never compare equal.
    for (size_t at = bytes.find("id=\"surface"); at != std::string::npos; at = bytes.find("id=\"surface", at + 1))
      bytes.erase(at + 11, bytes.find('"', at + 11) - (at + 11));
    files[fs::relative(e.path(), root).string()] = bytes;
  }
  return files;
}

TEST_F(SiteFaultTest, EveryCallFailedInTurnLeavesTheOldSiteOrTheNewOne) {
  fs::create_directory(dir / "data");
  datatool_test::writeFile(dir / "data/OVERVIEW.DAT", datatool_test::overviews(2, "old"));
  datatool_test::writeFile(dir / "data/JOHNSMIT.dat", datatool_test::playerFile(3));
  ASSERT_EQ(writeSite(), 0);
  const auto oldSite = treeOf(dir / "site");
  datatool_test::writeFile(dir / "data/OVERVIEW.DAT", datatool_test::overviews(3, "new"));
  // Call number 0 stands for none, so this run goes through undisturbed; its number of calls is
  // the range the loop below covers.
  faulty->failCall(0, 0);
  ASSERT_EQ(writeSite(), 0);
  const int clean = faulty->calls();
  const auto newSite = treeOf(dir / "site");
  // Were the two sites alike, the loop could not tell which of them a failed run had left.
  ASSERT_NE(oldSite, newSite);
  for (const datatool_test::Fault& fault : datatool_test::kFaults)
    for (int failAt = 1; failAt <= clean; ++failAt) {
      // The round before may have ended with the new site in place, so the old one is built again,
      // with no fault set, before each try.
      datatool_test::writeFile(dir / "data/OVERVIEW.DAT", datatool_test::overviews(2, "old"));
      faulty->failCall(0, 0);
      ASSERT_EQ(writeSite(), 0);
      datatool_test::writeFile(dir / "data/OVERVIEW.DAT", datatool_test::overviews(3, "new"));
      // Set only now, so that the fault hits the run that replaces the site and not the one that
      // rebuilt the old.
      faulty->failCall(failAt, fault.err);
      faulty->setPartialWrite(fault.partialWrite);
      const int code = writeSite();
      // The fault is switched off before the result is looked at and the next round's old site is
      // built.
      faulty->failCall(0, 0);
      const auto now = treeOf(dir / "site");
      // A run may get over a failed call and end with 0, but then the site has to be the new one
      // to the last byte. EXPECT_TRUE on the comparison keeps a failure from printing both trees.
      if (code == 0) EXPECT_TRUE(now == newSite) << "call " << failAt << " failed, errno " << fault.err;
      else EXPECT_TRUE(now == oldSite) << "call " << failAt << " failed, errno " << fault.err << ", exit code " << code;
      // Each name other than data adds 1, so a finished round gives 1 for the site itself, and a
      // work folder left beside it would give 2.
      size_t names = 0;
      for (const auto& e : fs::directory_iterator(dir)) names += e.path().filename() != "data";
      EXPECT_EQ(names, 1u) << "a work folder is left after call " << failAt << " failed, errno " << fault.err;
    }
}

// Puts a file of the user's into the old site just as the new one is
// finished (when its marker is written).
class UserFileDuringTheRun : public platform::FileSystemWrapper {
 public:
  UserFileDuringTheRun(platform::FileSystem& target, fs::path oldSite)
      : FileSystemWrapper(target), oldSite_(std::move(oldSite)) {}
  int open(const std::string& name, Mode mode, int& handle) override {
    // The second condition picks the marker inside the work folder, whose name holds .$$$; opening
    // the old site's own marker must not set this off. The file is written before the open goes
    // through.
    if (name.ends_with(datatool::kSiteMarker) && name.find(".$$$") != std::string::npos)
      datatool_test::writeFile(oldSite_ / "notes.txt", "mine");
    return FileSystemWrapper::open(name, mode, handle);
  }

 private:
  fs::path oldSite_;
};

TEST_F(SiteTest, AFilePutIntoTheOldSiteMeanwhileIsKeptWithIt) {
  std::string err;
  // An ordinary run first, without the wrapper, makes the old site that the second run will
  // replace.
  ASSERT_EQ(site(err), datatool::kExitClean) << err;
  auto posix = platform::makePosixFileSystem();
  UserFileDuringTheRun files(*posix, out);
  // Declared after the wrapper it points to, so it is destroyed first, while the wrapper still
  // exists.
  platform::ScopedServices services(platform::Services{.files = &files});
  // The run reports a file error although the new site is in place, because the old one could not
  // simply be removed: it now holds a file the site writer didn't make.
  EXPECT_EQ(site(err), datatool::kExitFileError);
  EXPECT_NE(err.find("so it was kept"), std::string::npos) << err;
  EXPECT_TRUE(tree(out).contains("index.html")) << "the new site is in place";
  EXPECT_FALSE(tree(out).contains("notes.txt"));
  const std::vector<std::string> kept = leftovers();
  // The kept folder's name isn't known here, so it is found as the only thing left beside data and
  // site. The assertion also guards the use of kept[0] below.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(datatool_test::fileBytesOf(top / kept[0] / "notes.txt"), "mine");
}

}  // namespace
