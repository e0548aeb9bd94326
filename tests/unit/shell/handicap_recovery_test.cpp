// A run-time error inside the handicap module: the report, then the module
// from its start, asking for the player again.
#include <string>

#include "file_bytes.h"
#include "main_program_fixture.h"
#include "shell/main_state.h"
#include "shell/modules.h"

namespace {

class HandicapRecoveryTest : public MainProgramTest {
 protected:
  void SetUp() override {
    MainProgramTest::SetUp();
    registerModules();
  }
};

TEST_F(HandicapRecoveryTest, ShortPlayerFileIsReportedAndThePlayerIsAskedForAgain) {
  const std::string damaged(329, '\0');  // one byte short of 22 records
  writeBytes("ANNAANNA.dat", damaged);
  m.extended(80);
  m.extended(80);
  m.key(13);  // the handicap calculator
  m.keys("ANNA");
  m.key(13);
  m.extended(72);
  m.key(13);  // calculate: the header cannot be read
  m.pause([&] {
    EXPECT_EQ(" Disk read error.", at(11, 11, 17));
    EXPECT_EQ(" Code    = 100", at(11, 12, 14));
  });
  m.key(13);
  m.pause([&] {
    EXPECT_EQ(3, mainState().currentModule);
    EXPECT_EQ("      What is your name? (First and Last)", at(15, 9, 41));
  });
  m.keys("ANNA");
  m.key(13);
  m.key(27);
  m.key('y');
  m.pause([&] {
    EXPECT_EQ(0, mainState().currentModule);
    EXPECT_EQ("Main Menu", at(34, 3, 9));
  });
  runUntilIdle();
  EXPECT_EQ(damaged, fileBytes("ANNAANNA.dat")) << "left as it was";
}

}  // namespace
