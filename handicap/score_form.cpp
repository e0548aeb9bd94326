// The score form, one round on the screen with its three input fields, and
// entering new rounds into the ring of 20 slots.
#include <cstddef>

#include "handicap/state.h"
#include "platform/screen/crt.h"
#include "toolkit/form.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

constexpr uint8_t kRuleAttribute = 10;  // light green on black

// The three input fields in the order of their ring, then the differential,
// which is shown and never typed. The numbers stand one column inside their
// areas, right-aligned in 3 columns; one wider than the 4 columns from there
// to the end of the area (a stored 5-digit score, a differential of -1098)
// shows as "****".
const FormField kScoreFields[] = {
    {FieldKind::Text, 67, 6, 8, offsetof(ScoreRecord, roundDate), 8},
    {FieldKind::Integer, 39, 10, 5, offsetof(ScoreRecord, score), 0, 38, 3},
    {FieldKind::Integer, 39, 12, 5, offsetof(ScoreRecord, courseRating), 0, 38, 3},
    {FieldKind::Integer, 39, 14, 5, offsetof(ScoreRecord, differential), 0, 38, 3},
};
const std::span<const FormField> kInputFields(kScoreFields, 3);
const std::span<const FormField> kNumberFields(kScoreFields + 1, 3);
const FormField& kDate = kScoreFields[0];

}  // namespace

void openHandicapScreen(const std::string& title) {
  openFormWindow(title, (79 - static_cast<int>(title.size())) / 2 + 1, kRuleAttribute);
}

void drawScoreForm() {
  HandicapModuleState& s = handicapState();
  s.colors.screenTitle = handicapTitle();
  openHandicapScreen(s.colors.screenTitle);
  writeAtScreen(48, 6, "Date of This Round:");
  writeAtScreen(67, 5, "YY/MM/DD");
  writeAtScreen(16, 10, "Score of This Round :");
  writeAtScreen(16, 12, "Course Rating (PAR) :");
  writeAtScreen(16, 14, "Your Differential is:");
}

void blankScoreFields() { paintInputAreas(kScoreFields); }

void showScoreRecord() {
  HandicapModuleState& s = handicapState();
  ScoreRecord& r = s.currentScore;
  crt::textBackground(1);
  writeDirect(kDate.column - 1, kDate.row - 1, attribute(s.colors.messageFrame, s.colors.messageBackground),
              r.roundDate.str());
  r.differential.set(r.score.get() - r.courseRating.get());
  for (const FormField& f : kNumberFields) showNumberField(recordBytes(r), f);
}

KeyCode editScoreRecord() {
  // The date, the score, the rating in a ring; Esc and Ctrl-Q end it.
  FormEditing editing;
  editing.show = showScoreRecord;
  return editFields(recordBytes(handicapState().currentScore), kInputFields, editing);
}

void addScores() {
  HandicapModuleState& s = handicapState();
  readPlayerHeader();
  drawScoreForm();
  for (;;) {
    blankScoreFields();
    s.currentScore = ScoreRecord{};
    writeDirect(7, 24, static_cast<uint8_t>(s.colors.messageFrame),
                "Press <ESC> When Finished        Press <CTRL Q> to Abort This Entry");
    if (editScoreRecord() == keys::ctrlQ) break;
    // The round and the header are in the file before the question.
    storeRound(s.currentScore);
    openWindow(20, 13, 60, 16, s.colors.topText, s.colors.topBackground);
    crt::write("Add another record? (Y/N) ");
    const bool another = readYesOrNoQuietly();
    closeWindow();
    if (!another) break;
  }
  reopenPlayerFile();
  closeWindow();
}
