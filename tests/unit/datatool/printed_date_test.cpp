// The printed pages take their date from the platform's clock: the date
// printed on the page and the document's made date, so a test (or a
// reproducible build) that sets the clock gets the same document.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data_command_run.h"
#include "datatool/pdf_page.h"
#include "formats/directory_record.h"
#include "platform/machine/machine.h"
#include "tests/support/shell_output.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::shellOutput;

struct FixedClock : platform::Clock {
  platform::DateTime at;
  platform::DateTime now() override { return at; }
  int64_t monotonicMs() override { return 0; }
};

TEST(PrintedDate, TheClockDatesThePageAndTheDocument) {
  if (shellOutput("command -v pdftotext pdfinfo").empty()) GTEST_SKIP() << "poppler-utils is not installed";
  testsupport::TempFolder folder;
  DirectoryRecord r{};
  r.courseName.set("Maple Run");
  folder.write("COURSE.DAT", std::string(reinterpret_cast<const char*>(&r), sizeof r));
  FixedClock clock;
  clock.at = {1999, 12, 31, 23, 59, 58, 0};
  const platform::ScopedServices services({.clock = &clock});
  EXPECT_EQ("1999-12-31", datatool::today().text());
  std::string err;
  const std::string pdf = (folder / "m.pdf").string();
  ASSERT_EQ(0, datatool_test::runCapturing({"--data", folder.path(), "scorecard", "maple", "-o", pdf}, err)) << err;
  EXPECT_NE(std::string::npos, shellOutput("pdftotext '" + pdf + "' -").find("Printed 1999-12-31"));
  EXPECT_NE(std::string::npos, shellOutput("pdfinfo '" + pdf + "'").find("CreationDate:    Fri Dec 31 00:00:00 1999"));
}

}  // namespace
