// The handicap worked out from the stored rounds: the lowest differentials
// listed with their dates, their average, and the handicap; and the notice
// shown when there is no round to work on.
#include <string>

#include "formats/handicap_calculation.h"
#include "handicap/state.h"
#include "platform/files/files.h"
#include "platform/files/work_files.h"
#include "platform/screen/crt.h"
#include "toolkit/form.h"
#include "toolkit/windows.h"

namespace {

constexpr char kSortFile[] = "sort.dat";

void showFewRoundsNote() {
  openWindow(18, 12, 62, 19, 1, 2);
  crt::clrScr();
  writeDirect(32, 12, 36, " Please Note:");                         // red on green
  writeDirect(20, 14, 33, " Your Handicap is based on less than");  // blue on green
  writeDirect(20, 15, 33, " the required minimun of 5 rounds.");
  writeDirect(30, 17, 33, "Press Any Key....");
  waitForAnyKey();
  closeWindow();
}

// The n rounds of the table through "sort.dat", lowest differential first;
// the b lowest back into entries 1..b, listed on rows 10..; their sum.
int16_t listLowestDifferentials(int n, int b) {
  HandicapModuleState& s = handicapState();
  platform::WorkFileGuard guard(kSortFile);  // a calculation that fails leaves none
  platform::RecordFile sorted(kSlotSize);
  sorted.assign(kSortFile);
  sorted.rewrite();
  sortByDifferential(std::span<ScoreRecord>(s.scoreTable.data() + 1, static_cast<size_t>(n)));
  for (int i = 1; i <= n; ++i) sorted.write(&s.scoreTable[i]);
  writeAtScreen(9, 5, "These Differentials were relevant in calculating your HANDICAP:");
  sorted.close();
  sorted.reset();
  int16_t sum = 0;
  writeAtScreen(27, 8, "DIFFERENTIAL   DATE OF ROUND");
  writeDirect(25, 8, 15, repeatChar(14, '\xC4') + '\xC2' + repeatChar(15, '\xC4'));
  for (int i = 1; i <= b; ++i) {
    ScoreRecord& r = s.scoreTable[i];
    sorted.read(&r);
    sum = static_cast<int16_t>(sum + r.differential.get());
    writeAtScreen(i == 10 ? 20 : 21, i + 9, std::to_string(i) + ".)        " + std::to_string(r.differential.get()));
    writeAtScreen(40, i + 9, std::string(1, '\xB3') + "    " + r.roundDate.str() + "    ");
  }
  sorted.close();
  sorted.erase();
  guard.dismiss();
  return sum;
}

}  // namespace

void waitForAnyKey() { crt::readWholeKey(); }

void calculateHandicap() {
  HandicapModuleState& s = handicapState();
  readPlayerFile();
  const int n = s.header.count();
  if (n == 0) {
    showNoScoreNotice(NoticeContext::Calculation, NoticeKind::NoRoundStored);
    return;
  }
  // The menu screen keeps its own title: only this screen shows this one.
  const std::string title = ("Handicap Calculation For: " + s.playerName).substr(0, 60);
  openHandicapScreen(title);
  const int b = differentialsUsed(n);
  const int16_t sum = listLowestDifferentials(n, b);
  if (n < 5) showFewRoundsNote();
  const int handicap = handicapFor(averageTimes100(sum, b));
  writeDirect(28, 21, 26, "Your Handicap is : " + std::to_string(handicap));  // light green on blue
  writeDirect(26, 24, static_cast<uint8_t>(s.colors.messageFrame), "Press Any Key When Done....");
  waitForAnyKey();
  closeWindow();
}

void showNoScoreNotice(NoticeContext context, NoticeKind kind) {
  openWindow(1, 1, 79, 25, 0, 0);
  openWindow(10, 10, 69, 18, 15, 4);
  crt::clrScr();
  ringBell();
  // Relative to the interior, which starts at (11, 11).
  if (kind == NoticeKind::NoRoundStored) {
    crt::gotoXY(20, 1);
    crt::write("AN ERROR HAS OCCURRED");
  } else {
    crt::gotoXY(6, 1);
    crt::write("SORRY, YOU HAVE DELETED THE LAST AVALABLE RECORD");
  }
  crt::gotoXY(6, 3);
  crt::write("A score must be entered before you can use this");
  crt::gotoXY(6, 4);
  crt::write("option. Please goto ADD A NEW SCORE TO LIST");
  crt::gotoXY(6, 5);
  crt::write(std::string("before attempting to ") +
             (context == NoticeContext::Calculation ? "CALCULATE YOUR HANDICAP." : "EDIT and/or VIEW A SCORE"));
  crt::gotoXY(21, 7);
  crt::write("Press Any Key....");
  crt::gotoXY(38, 7);
  waitForAnyKey();
  closeWindow();
  closeWindow();
}
