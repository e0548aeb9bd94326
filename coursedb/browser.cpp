// The record browser: one record at a time on the database's form, with
// single-letter commands.
#include <cstring>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "formats/deletion.h"
#include "platform/machine/machine.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/command_prompt.h"
#include "toolkit/editor.h"
#include "toolkit/form.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
#include "toolkit/windows.h"

namespace {

// The same prompt is drawn and handed to the key reader, so that clicks are matched against the
// text on the screen.
const CommandPrompt kCommandLine{"<B>egin  <E>nd  <D>el  <F>ind  <+>Forward  <->Back <C>hange  <ESC>When Finished", 1,
                                 24};
constexpr int kHelpKey = keys::scan::f1;  // F1, and ';' by the same code
constexpr int64_t kLongWaitMs = 60 * 60 * 1000;

// Waits without an end: each hour that passes without a key just sets a new deadline.
void waitUntilKeyPressed() {
  while (!crt::waitKeyUntil(platform::machine().clock->monotonicMs() + kLongWaitMs)) {
  }
}

// Record numbers count from 1 and file positions from 0, so record n is at n - 1. Reading or
// writing moves the file on by one, so each method seeks before it touches a record. The record
// itself is in the module's shared buffer.
struct Browser {
  int currentRecordNumber = 1;
  std::string findKey;

  const DatabaseProfile& profile = activeProfile();

  // Leaves currentRecordNumber alone; the callers set it.
  void load(int number) {
    seekRecord(number - 1);
    readRecord();
    profile.paintInputAreas();
    profile.showRecord();
  }

  void writeTopAndBottom() const {
    const uint8_t a = static_cast<uint8_t>(screenColors().messageFrame);
    showRecordNumber(currentRecordNumber);
    showCommandPrompt(kCommandLine, a);
  }

  void forward() {
    if (currentRecordNumber >= recordCount()) {
      showTimedMessage(" End of file reached.");
      return;
    }
    ++currentRecordNumber;
    load(currentRecordNumber);
  }

  void find() {
    openMessageWindow(2, 10, 78, 13);
    crt::write(profile.findPrompt);
    KeyCode lastKey = 0;
    // findKey outlives the call, so a later search starts from the text of the last one. The field
    // begins just after the prompt.
    editLine(findKey, 50, static_cast<int>(profile.findPrompt.size()) + 1, 1, allowedCharacters(), fieldTerminators(),
             lastKey);
    closeWindow();
    if (findRecordByName(findKey)) {
      // Reading the record at position 4 moves the file on to 5, which is that record's number
      // counted from 1. The record is already in the buffer and needs no second read.
      currentRecordNumber = filePosition();
      profile.paintInputAreas();
      profile.showRecord();
      return;
    }
    showTimedMessage("Record not found...");
    // The search has read other records: the one shown is the current one again.
    seekRecord(currentRecordNumber - 1);
    // Without this, a following change would edit whichever record the search read last. The form
    // still shows the right one and is not repainted.
    readRecord();
  }

  void change() {
    openMessageWindow(20, 10, 60, 13);
    crt::write("Change? (Y/N) ");
    bool yes = readYesOrNoQuietly();
    closeWindow();
    if (!yes) return;
    profile.editRecord(currentRecordNumber);
    // The read left the file one past this record: after record 3 it is at position 3, and a write
    // there would overwrite record 4.
    seekRecord(currentRecordNumber - 1);
    writeRecord();
  }

  void remove() {
    openMessageWindow(10, 10, 70, 13);
    crt::write("Are you sure you want to delete this record? (Y/N) ");
    waitUntilKeyPressed();
    closeWindow();
    if (!readYesOrNoWithBell()) return;
    profile.resetNumbers();
    seekRecord(currentRecordNumber - 1);
    // Marks the record in the buffer and writes it back in place, so the other records keep their
    // numbers.
    markDeleted(currentRecordBytes(), profile.deletionTexts);
    writeRecord();
    profile.paintInputAreas();
  }

  // True when the user confirms leaving.
  bool quit() {
    openMessageWindow(20, 10, 60, 13);
    crt::write(" Quit? (Y/N) ");
    const bool yes = readOneKeyEchoedIsYes();
    closeWindow();
    return yes;
  }

  void run() {
    currentRecordNumber = 1;
    // With no records there is nothing to read, so it leaves before the form is drawn.
    if (recordCount() == 0) {
      ringBell();
      return;
    }
    profile.drawForm();
    profile.paintInputAreas();
    seekRecord(0);
    readRecord();
    profile.showRecord();
    for (;;) {
      writeTopAndBottom();
      int k;
      for (;;) {
        const CommandKey command = readCommandKeyOrClick(kCommandLine);
        k = command.code;
        if (k == 27 && !command.clicked && crt::keyPressed()) continue;  // Esc with more keys behind it
        // strchr also finds the ending zero of its string, so code 0 must be shut out separately.
        if (std::strchr("BEDFC+-", k) && k != 0) break;
        if (k == 27 || k == kHelpKey) break;
      }
      switch (k) {
        case 'B':
          currentRecordNumber = 1;
          load(1);
          break;
        case 'E': {
          int count = recordCount();
          load(count);
          currentRecordNumber = count;
          break;
        }
        case '+': forward(); break;
        case '-':
          if (currentRecordNumber > 1) --currentRecordNumber;
          load(currentRecordNumber);
          break;
        case 'F': find(); break;
        case 'C': change(); break;
        case 'D': remove(); break;
        case kHelpKey: showHelpFile(profile.helpFile, profile.browserHelpLine); break;
        case 27:
          if (quit()) {
            // quit() has closed its own window; this one is the form's.
            closeWindow();
            return;
          }
          break;
      }
    }
  }
};

}  // namespace

void browseRecords() {
  // A new Browser for each visit, so the search text starts empty.
  Browser browser;
  browser.run();
}
