#pragma once
// The state of the handicap module while it runs: the player, the open
// player file with its header, the rounds in memory, the record on the form,
// the module's colours, menu and clock. Cleared at every module start.
#include <cstdint>
#include <memory>
#include <string>

#include "formats/player_file.h"
#include "platform/files/files.h"
#include "toolkit/editor.h"
#include "toolkit/menu.h"

struct HandicapModuleState : MenuScreenState {
  std::string playerName;                            // at most 60 characters, letters in upper case
  std::string playerFileName;                        // at most 15 characters
  std::unique_ptr<platform::RecordFile> playerFile;  // open from identifyPlayer to leaving
  RingHeader header;                                 // the values of the last header read or written
  PlayerHeader headerBuffer{};                       // the last header record read
  ScoreTable scoreTable{};
  ScoreRecord currentScore{};  // the record on the score form
};

HandicapModuleState& handicapState();

// The module as the active screen: its colours, clock, 3-character number
// fields ended by Ctrl-Q too, the colour dialog's labels of the frame, its redraw.
void activateHandicapScreen();
// "Handicap For: " and the player's name, at most 60 characters.
std::string handicapTitle();

// Player identification and the player file.
// False, the player's file closed, when another copy of the program has it
// open.
bool identifyPlayer();
void askPlayerName();
bool playerFileExists(const std::string& name);
void createPlayerFile();
bool openPlayerFile();  // false, the file closed, when another copy holds it
void closePlayerFile();
// Closed and opened again for update, so that what was written is on disk.
void reopenPlayerFile();
void readPlayerHeader();  // slot 21; a header that cannot describe the ring is error 6
// The whole file: the header and the rounds of slots 1..20 into the table,
// with the same checks.
void readPlayerFile();
void writePlayerHeader();  // nextRound20 above 19 becomes 20
void writeScoreSlot(int slot, const ScoreRecord& record);
// The round into slot nextSlot and the header moved on, in one step: the
// player file is replaced whole and stays open and locked as the new file.
void storeRound(const ScoreRecord& round);

// The score form.
void drawScoreForm();
void blankScoreFields();
void showScoreRecord();
// The three fields of currentScore in a ring until Esc or Ctrl-Q, which is
// returned; what was typed stays.
KeyCode editScoreRecord();

// The three menu operations.
void addScores();
void browseScores();
void calculateHandicap();

enum class NoticeContext { Calculation, Browser };
enum class NoticeKind { NoRoundStored, LastRoundDeleted };
void showNoScoreNotice(NoticeContext context, NoticeKind kind);

// Waits for any key and takes it whole.
void waitForAnyKey();

// The full-screen window of the score form and the calculation: invisible
// frame, black interior, the two green rules on rows 4 and 24 and the title
// centred on row 2.
void openHandicapScreen(const std::string& title);
