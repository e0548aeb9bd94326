// The demo folder out through export and back through import --replace:
// every database and player file of it the very same bytes again, in CSV
// and in JSON, and check finds no problem in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data_command_run.h"
#include "datatool/demo_folder.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using datatool_test::fileBytesOf;

// The command's exit code, with nothing on standard error.
int command(std::vector<std::string> args) {
  std::string err;
  const int code = datatool_test::runCapturing(std::move(args), err);
  EXPECT_EQ("", err);
  return code;
}

TEST(DemoRoundTrip, EveryFileComesBackAsItWas) {
  const testsupport::TempFolder folder("demo-round-trip");
  const fs::path dir = folder / "demo";
  ASSERT_EQ(datatool::DemoOutcome::Written, datatool::writeDemoFolder(dir.string()));
  EXPECT_EQ(0, command({"check", dir.string()}));
  int players = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string kind = name == "OVERVIEW.DAT" ? "overview" : name == "COURSE.DAT" ? "directory" : "player";
    if (name.size() < 4 || (name.substr(name.size() - 4) != ".DAT" && name.substr(name.size() - 4) != ".dat")) continue;
    players += kind == "player";
    const std::string before = fileBytesOf(entry.path());
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(name + " " + format);
      const std::string out = (dir.parent_path() / ("demo-" + name + "." + format)).string();
      ASSERT_EQ(0, command({"--data", dir.string(), "export", kind, name, "--format", format, "-o", out}));
      ASSERT_EQ(0, command({"--data", dir.string(), "import", kind, out, "--replace", "--to", name}));
      EXPECT_EQ(before, fileBytesOf(entry.path()));
      fs::remove(out);
    }
  }
  EXPECT_EQ(2, players);
}

}  // namespace
