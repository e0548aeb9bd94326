// The score browser: the stored rounds one at a time on the score form,
// forward and back, changed and deleted, written back when it is left.
#include "handicap/state.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/command_prompt.h"
#include "toolkit/editor.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
#include "toolkit/windows.h"

namespace {

const CommandPrompt kCommandLine{"       <D>el    <+>Forward    <->Back     <C>hange    <ESC> When Finished", 1, 24};
constexpr int kHelpLine = 49;

// Waits for one of the browser's commands, typed or clicked on its prompt
// line; other keys are ignored. F1, F2 and F3 come as ';', '<' and '=',
// their scan codes.
int readBrowserCommand() {
  for (;;) {
    const int k = readCommandKeyOrClick(kCommandLine).code;
    switch (k) {
      case keys::esc:
      case '+':
      case '-':
      case 'C':
      case 'D':
      case ';':
      case '<':
      case '=': return k;
      default: break;
    }
  }
}

struct Browser {
  HandicapModuleState& s = handicapState();
  int cursorSlot = 1;
  // What the file holds in slots 1..20: a deletion is stored at once, a
  // change only when the browser is left.
  ScoreTable stored{};

  int count() const { return s.header.count(); }

  void show() {
    s.currentScore = s.scoreTable[cursorSlot];
    blankScoreFields();
    showScoreRecord();
  }

  void openQuestion(int left, int right, const char* text) {
    openMessageWindow(left, 10, right, 13);
    crt::write(text);
  }

  void change() {
    openQuestion(20, 60, "Change? (Y/N) ");
    const bool yes = readYesOrNoQuietly();
    closeWindow();
    if (!yes) return;
    // Esc and Ctrl-Q both keep what was typed.
    editScoreRecord();
    s.scoreTable[cursorSlot] = s.currentScore;
  }

  void remove() {
    openQuestion(10, 70, "Are you sure you want to delete this record? (Y/N) ");
    const bool yes = readYesOrNoWithBell();
    closeWindow();
    if (!yes) return;
    const DeletionResult inMemory = deleteRound(s.scoreTable, s.header, cursorSlot);
    deleteRound(stored, s.header, cursorSlot);
    // The compacted rounds go to the file before the header that counts
    // them, so the file never holds a header that does not match its slots.
    for (int slot = 1; slot <= kRingSlots; ++slot) writeScoreSlot(slot, stored[slot]);
    s.header = inMemory.header;
    writePlayerHeader();
    cursorSlot = inMemory.cursorSlot;
    blankScoreFields();
    if (count() > 0) show();
  }

  bool quit() {
    openQuestion(20, 60, " Quit? (Y/N) ");
    const bool yes = readOneKeyEchoedIsYes();
    closeWindow();
    return yes;
  }

  void run() {
    reopenPlayerFile();
    readPlayerFile();
    if (count() == 0) {
      showNoScoreNotice(NoticeContext::Browser, NoticeKind::NoRoundStored);
      return;
    }
    stored = s.scoreTable;
    drawScoreForm();
    blankScoreFields();
    cursorSlot = s.header.nextSlot == 1 ? count() : s.header.nextSlot - 1;
    show();
    for (;;) {
      showCommandPrompt(kCommandLine, static_cast<uint8_t>(s.colors.messageFrame));
      const int k = readBrowserCommand();
      bool leave = false;
      switch (k) {
        case '+':
          if (++cursorSlot > count()) cursorSlot = 1;
          show();
          break;
        case '-':
          if (--cursorSlot < 1) cursorSlot = count();
          show();
          break;
        case ';': showHelpFile("PARVELLH.hlp", kHelpLine); break;
        case 'C': change(); break;
        case 'D': remove(); break;
        case keys::esc: leave = quit(); break;
        default: break;  // F2 and F3: taken, nothing done
      }
      if (count() == 0) {
        showNoScoreNotice(NoticeContext::Browser, NoticeKind::LastRoundDeleted);
        s.header = RingHeader{};
        writePlayerHeader();
        leave = true;
      }
      if (leave) break;
    }
    for (int slot = 1; slot <= kRingSlots; ++slot) writeScoreSlot(slot, s.scoreTable[slot]);
    reopenPlayerFile();
    closeWindow();
  }
};

}  // namespace

void browseScores() {
  Browser browser;
  browser.run();
}
