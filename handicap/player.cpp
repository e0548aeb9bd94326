// Who is playing: the name window, the new-user question, the player's file
// found or created and opened, then the module's colours and title.
#include <array>
#include <cstring>

#include "handicap/state.h"
#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"
#include "platform/screen/crt.h"
#include "toolkit/colors.h"
#include "toolkit/editor.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

constexpr int kNameLength = 40;
constexpr size_t kNameCapacity = 60;

void applyFileName() {
  HandicapModuleState& s = handicapState();
  PlayerFileName made = makePlayerFileName(s.playerName);
  s.playerName = made.playerName.substr(0, kNameCapacity);
  s.playerFileName = made.fileName;
}

// Asks whether the player without a file is a new user: Y creates the file
// (true), N lets the name be mended (false).
bool offerNewUser() {
  HandicapModuleState& s = handicapState();
  const ColorScheme& c = s.colors;
  openWindow(10, 5, 70, 14, c.messageFrame, c.messageBackground);
  const uint8_t a = attribute(c.messageFrame, c.messageBackground);
  writeDirect(16, 6, a, "Sorry, a Handicap data file does not exist for:");
  writeDirect(31 - static_cast<int>(s.playerName.size()) / 2 - 1, 8, a, s.playerName);
  writeDirect(16, 10, a, "Is this person a new user ? (Y/N)" + spaces(13));
  crt::gotoXY(40, 6);
  const bool newUser = askYesNo();
  if (newUser) {
    // The file asked about is the one created. Deriving the name again would
    // turn the placeholder of a blank name into a file name of its own,
    // created empty over the rounds of an earlier visit.
    s.header = RingHeader{};
    createPlayerFile();
  } else {
    writeDirect(16, 10, a, "Please EDIT the above name till it is correct:");
    writeDirect(19, 8, a, spaces(kNameLength));
    std::string name = s.playerName;
    KeyCode lastKey = 0;
    editLine(name, kNameLength, 5, 4, allowedCharacters(), screenFieldTerminators(), lastKey);
    s.playerName = upperCaseLetters(name);
    applyFileName();
  }
  closeWindow();
  return newUser;
}

}  // namespace

HandicapModuleState& handicapState() {
  static HandicapModuleState s;
  return s;
}

std::string handicapTitle() { return ("Handicap For: " + handicapState().playerName).substr(0, kNameCapacity); }

bool identifyPlayer() {
  HandicapModuleState& s = handicapState();
  s = HandicapModuleState{};
  s.clockOn = true;
  activateHandicapScreen();
  initWindowStack();
  s.menuTable[1] = " VIEW and/or EDIT A SCORE";
  s.menuTable[2] = " ADD A NEW SCORE TO LIST";
  s.menuTable[3] = " CALCULATE YOUR HANDICAP";
  // The name windows are drawn in these colours, whatever the colour file holds.
  setModuleColorDefaults(s.colors);
  s.menuSelection = 1;
  askPlayerName();
  applyFileName();
  while (!playerFileExists(s.playerFileName))
    if (offerNewUser()) break;
  if (!openPlayerFile()) return false;
  // A colour dialog run by the load (no colour file yet) saves this title.
  s.colors.screenTitle = handicapTitle();
  loadColorScheme();
  s.colors.screenTitle = handicapTitle();
  return true;
}

void askPlayerName() {
  HandicapModuleState& s = handicapState();
  crt::clrScr();
  std::string name;
  openWindow(14, 8, 66, 11, s.colors.messageFrame, s.colors.messageBackground);
  crt::writeln("      What is your name? (First and Last)");
  // Whatever key ends the field accepts the name.
  KeyCode lastKey = 0;
  editLine(name, kNameLength, 6, 2, allowedCharacters(), screenFieldTerminators(), lastKey);
  s.playerName = upperCaseLetters(name);
  closeWindow();
}

bool playerFileExists(const std::string& name) { return isDosFileName(name) && platform::fileExists(name); }

void createPlayerFile() {
  HandicapModuleState& s = handicapState();
  // A name with a character no file name may hold never reaches the file
  // system: it could name a file outside the working directory.
  if (!isDosFileName(s.playerFileName)) platform::raiseRunTimeError(platform::errors::kPathNotFound);
  const auto bytes = newPlayerFileBytes();
  platform::RecordFile file(kSlotSize);
  file.assign(s.playerFileName);
  // Only a missing file is created, and only whole: one that is there after
  // all (the test for it could not open it) is never written over, one that
  // cannot be opened is reported, and one that cannot be written leaves no
  // file under the player's name.
  platform::openOrCreate(file, bytes);
  file.close();
}

bool openPlayerFile() {
  HandicapModuleState& s = handicapState();
  if (!playerFileExists(s.playerFileName)) createPlayerFile();
  s.playerFile = std::make_unique<platform::RecordFile>(kSlotSize);
  s.playerFile->assign(s.playerFileName);
  s.playerFile->reset();
  // Held while the module has the file open, released with its close: a
  // second copy of the program on the same player is turned away.
  if (s.playerFile->tryLock()) return true;
  closePlayerFile();
  return false;
}

void closePlayerFile() {
  HandicapModuleState& s = handicapState();
  if (s.playerFile && s.playerFile->isOpen()) s.playerFile->close();
  s.playerFile.reset();
}

void reopenPlayerFile() {
  HandicapModuleState& s = handicapState();
  s.playerFile->close();
  s.playerFile->reset();
  s.playerFile->lock();
}

void readPlayerHeader() {
  HandicapModuleState& s = handicapState();
  s.playerFile->seek(kHeaderSlot);
  s.playerFile->read(&s.headerBuffer);
  std::optional<RingHeader> values = decodeHeader(s.headerBuffer);
  // A header whose values cannot describe the ring of 20 slots would send
  // reads and writes past the rounds: the file is damaged.
  if (!values) platform::raiseRunTimeError(platform::errors::kDamagedFile);
  s.header = *values;
}

void readPlayerFile() {
  HandicapModuleState& s = handicapState();
  std::array<uint8_t, kPlayerFileBytes> bytes{};
  s.playerFile->seek(0);
  for (int slot = 0; slot < kPlayerFileSlots; ++slot) s.playerFile->read(bytes.data() + slot * kSlotSize);
  std::optional<PlayerFileContents> contents = decodePlayerFile(bytes);
  if (!contents) platform::raiseRunTimeError(platform::errors::kDamagedFile);
  std::memcpy(&s.headerBuffer, bytes.data() + kHeaderSlot * kSlotSize, kSlotSize);
  s.header = contents->header;
  s.scoreTable = contents->slots;
}

void writePlayerHeader() {
  HandicapModuleState& s = handicapState();
  if (s.header.nextRound20 > 19) s.header.nextRound20 = 20;
  s.headerBuffer = encodeHeader(s.headerBuffer, s.header);
  s.playerFile->seek(kHeaderSlot);
  s.playerFile->write(&s.headerBuffer);
}

void writeScoreSlot(int slot, const ScoreRecord& record) {
  HandicapModuleState& s = handicapState();
  s.playerFile->seek(slot);
  s.playerFile->write(&record);
}
