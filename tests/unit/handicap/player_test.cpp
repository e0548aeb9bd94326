// Entering the module: the name, the new-user question, the player's file
// found, created or refused, the colours and the title.
#include <cerrno>
#include <filesystem>

#include "handicap_fixture.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"

namespace {

using namespace hkeys;

TEST_F(HandicapTest, NameWindowAndTheNewUserQuestionInTheModuleDefaults) {
  // A colour file that would draw the windows red on green.
  std::string cnf = "X\r\n";
  for (int v : {4, 2, 15, 11, 4, 15, 1, 0, 7, 4, 11, 15, 2, 1}) cnf += std::to_string(v) + "\r\n";
  writeBytes("PARVELLA.CNF", cnf);
  m.pause([&] {
    EXPECT_EQ("      What is your name? (First and Last)", at(15, 9, 41));
    EXPECT_EQ(0x1F, attr(14, 8)) << "frame white on blue";
  });
  m.keys("john smith");
  m.key(kEnter);
  m.pause([&] {
    EXPECT_EQ("Sorry, a Handicap data file does not exist for:", at(17, 7, 47));
    EXPECT_EQ(0x1F, attr(17, 7));
    EXPECT_EQ("JOHN SMITH", at(26, 9, 10)) << "from column 31 - 10 div 2";
    EXPECT_EQ("Is this person a new user ? (Y/N)" + std::string(13, ' '), at(17, 11, 46));
    EXPECT_EQ(0x1F, attr(10, 5));
  });
  m.key('y');
  ASSERT_TRUE(runUntilIdle(identifyPlayer));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(newPlayerFileBytes().data()), 330), fileBytes("JOHNSMIT.dat"));
  const HandicapModuleState& s = handicapState();
  EXPECT_EQ("JOHN SMITH", s.playerName);
  EXPECT_EQ("Handicap For: JOHN SMITH", s.colors.screenTitle);
  EXPECT_EQ(4, s.colors.messageFrame) << "the colour file is loaded after the file is open";
  ASSERT_TRUE(s.playerFile && s.playerFile->isOpen());
}

// A new player's file that cannot be written whole (a full disk, a disk
// that fails at the sync or at the rename) is reported, and leaves no file
// under the player's name, so the next visit asks the question again.
TEST_F(HandicapTest, ANewPlayerFileThatCannotBeWrittenLeavesNone) {
  for (const char* call : {"write", "sync", "rename"}) {
    SCOPED_TRACE(call);
    platform::FaultInjectingFileSystem faults(platform::realFileSystem());
    faults.failCall(1, ENOSPC, call);
    int code = 0;
    {
      platform::ScopedServices failing({.files = &faults});
      m.keys("john smith");
      m.key(kEnter);
      m.key('y');
      try {
        runUntilIdle(identifyPlayer);
      } catch (const platform::RunTimeError& e) {
        code = e.code;
      }
    }
    EXPECT_EQ(101, code);
    EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.dat")) << "no empty or part-written player file";
    EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.$$$"));
    closePlayerFile();
    initWindowStack();
  }
  m.keys("john smith");
  m.key(kEnter);
  m.pause([&] { EXPECT_EQ("Is this person a new user ? (Y/N)", at(17, 11, 33)); });
  m.key('y');
  ASSERT_TRUE(runUntilIdle(identifyPlayer));
  EXPECT_EQ(330u, fileBytes("JOHNSMIT.dat").size());
}

TEST_F(HandicapTest, ExistingPlayerIsOpenedWithoutAQuestion) {
  writeBytes("JOHNSMIT.dat", playerFileOf({scoreRound("92/05/17", 87, 72)}));
  startAs("John Smith");
  EXPECT_EQ("JOHNSMIT.dat", handicapState().playerFileName);
  EXPECT_EQ(0, m.bells());
}

TEST_F(HandicapTest, APlayerFileIsLockedWhileOpen) {
  writeBytes("JOHNSMIT.dat", playerFileOf({scoreRound("92/05/17", 87, 72)}));
  const std::string before = fileBytes("JOHNSMIT.dat");
  startAs("John Smith");
  EXPECT_EQ(5, lockCodeOf("JOHNSMIT.dat")) << "another copy is refused while the module has the file";
  closePlayerFile();
  EXPECT_EQ(0, lockCodeOf("JOHNSMIT.dat")) << "released with the close";

  // The other way round: the file another copy holds is turned away here,
  // and left closed.
  platform::RecordFile other(15);
  other.assign("JOHNSMIT.dat");
  other.reset();
  other.lock();
  m.keys("John Smith");
  m.key(kEnter);
  EXPECT_FALSE(identifyPlayer()) << "opened a player file another copy has open";
  EXPECT_FALSE(handicapState().playerFile && handicapState().playerFile->isOpen());
  EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
}

TEST_F(HandicapTest, BlankNameOffersNeedname) {
  m.key(kEnter);
  m.pause([&] { EXPECT_EQ(" Please Exit and RE-ENTER your name ", at(13, 9, 36)); });
  m.key('Y');
  ASSERT_TRUE(runUntilIdle(identifyPlayer));
  EXPECT_EQ("needname.dat", handicapState().playerFileName);
  EXPECT_EQ(330u, fileBytes("needname.dat").size());
  EXPECT_FALSE(std::filesystem::exists("PlePlea.dat")) << "the placeholder is no file name";
  EXPECT_EQ("Handicap For:  Please Exit and RE-ENTER your name ", handicapState().colors.screenTitle);
}

TEST_F(HandicapTest, NoLetsTheNameBeMendedToAnExistingPlayer) {
  writeBytes("ANNAANNA.dat", playerFileOf({}));
  m.keys("ANA");
  m.key(kEnter);
  m.key('n');
  m.pause([&] {
    EXPECT_EQ("Please EDIT the above name till it is correct:", at(17, 11, 46));
    EXPECT_EQ("ANA", at(15, 9, 3)) << "the name to edit";
  });
  m.extended(77);  // Right, twice: between N and A
  m.extended(77);
  m.key('n');  // a small letter, upper-cased
  m.key(kEnter);
  ASSERT_TRUE(runUntilIdle(identifyPlayer));
  EXPECT_EQ("ANNAANNA.dat", handicapState().playerFileName);
  EXPECT_EQ("ANNA", handicapState().playerName);
  EXPECT_FALSE(std::filesystem::exists("ANAANA.dat"));
}

// Names whose file name would leave the working directory: the file found
// there is not opened, and creating one is a run-time error.
TEST_F(HandicapTest, UnsafeNamesNeverReachTheFileSystem) {
  std::filesystem::create_directory("work");
  std::filesystem::create_directory("A");
  writeBytes("XY.dat", playerFileOf({scoreRound("OUTSIDE", 80, 72)}));
  writeBytes("A/BC.dat", playerFileOf({scoreRound("INSIDE A", 80, 72)}));
  const std::string outside = fileBytes("XY.dat"), inA = fileBytes("A/BC.dat");
  std::filesystem::current_path("work");
  std::filesystem::create_directory("A");
  writeBytes("A/BC.dat", inA);
  for (const char* name : {"../X Y", "A/B C"}) {
    SCOPED_TRACE(name);
    m.keys(name);
    m.key(kEnter);
    m.pause([&] { EXPECT_EQ("Sorry, a Handicap data file does not exist for:", at(17, 7, 47)); });
    m.key('Y');
    try {
      identifyPlayer();
      ADD_FAILURE() << "no run-time error";
    } catch (const platform::RunTimeError& e) {
      EXPECT_EQ(3, e.code);
    }
    closePlayerFile();
  }
  EXPECT_EQ(outside, fileBytes("../XY.dat"));
  EXPECT_EQ(inA, fileBytes("A/BC.dat"));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator("."), {})) << "A and nothing new";
}

// No colour file yet: the dialog runs once the player's file is open, with
// the module defaults, the main menu's labels and 3-character fields, and
// saves the module's title.
TEST_F(HandicapTest, MissingColourFileRunsTheDialogAfterTheFileIsOpen) {
  std::filesystem::remove("PARVELLA.CNF");
  writeBytes("ANNAANNA.dat", playerFileOf({}));
  m.keys("ANNA");
  m.key(kEnter);
  m.pause([&] {
    EXPECT_EQ(" Changing the Colors", at(2, 6, 20));
    EXPECT_TRUE(handicapState().playerFile && handicapState().playerFile->isOpen());
  });
  m.keys("1234");  // at most 3 characters: the 4 beeps
  m.key(kCtrlQ);   // ends the field too; 123 is out of range, so it is asked again
  m.keys("0");
  for (int slot = 1; slot <= 11; ++slot) m.key(kEnter);
  ASSERT_TRUE(runUntilIdle(identifyPlayer));
  const std::string cnf = fileBytes("PARVELLA.CNF");
  EXPECT_EQ("Handicap For: ANNA\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n0\r\n7\r\n4\r\n11\r\n15\r\n2\r\n1\r\n", cnf);
  EXPECT_EQ(1u, m.tones().size()) << "the fourth digit did not fit";
}


}  // namespace
