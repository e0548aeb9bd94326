// A course-database module: its start-up, its screen with the status lines,
// the function-key window and the two-entry menu, and the menu loop.
#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/clock.h"
#include "toolkit/colors.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// The frame draws this many entries and the menu loop lets this many be chosen. The menu table is
// filled from index 1, so the last entry has this index.
constexpr int kEntries = 2;
// The function keys are in the left window, the menu in the right one.
const ColorDialogLabels kDatabaseColorLabels = {
    "Title text color ",
    "Title background color ",
    "Left window text color ",
    "Left window function key color ",
    "left window background color ",
    "Right window text color ",
    "Right window background color ",
    "Slide Bar color ",
    "Pattern Color ",
    "Help window foreground color ",
    "Help window background color ",
};
// Both menu texts are exactly 19 characters long; chooseEntry and the menu description share the
// width.
constexpr int kLineWidth = 19;
// From column 39 to the right edge of the title panel, column 75.
constexpr size_t kFreeSpaceRoom = 75 - 39 + 1;

// The hook given to activateDatabaseScreen. The frame comes first because it clears the whole
// screen, which would wipe the status lines.
void redrawDatabaseScreen() {
  drawDatabaseFrame();
  showDatabaseStatus();
}

// F8 and F9 return from the selector at once, before it would redraw the
// old entry as a plain line: done here, so that coming back from the entry
// shows one highlight only.
void chooseEntry(int16_t& selection, int entry) {
  const DatabaseModuleState& s = databaseState();
  // Entry n stands on row n + 1 of the menu window, so entry 2 is repainted on row 3. This needs
  // the old selection, which is why the new one is stored last.
  crt::gotoXY(1, selection + 1);
  crt::textBackground(isColorDisplay() ? s.colors.messageBackground : 0);
  crt::write(plainLine(s.menuTable[selection], kLineWidth));
  selection = static_cast<int16_t>(entry);
}

bool databaseFunctionKey(int scanCode, int16_t& selection) {
  DatabaseModuleState& s = databaseState();
  const DatabaseMaintenance& maintenance = databaseMaintenance();
  namespace scan = keys::scan;
  if (menuScreenKey(scanCode, s, activeProfile().helpFile, activeProfile().menuHelpLine)) return false;
  switch (scanCode) {
    case scan::f5:
      if (maintenance.sort) {
        openWindow(20, 10, 60, 13, s.colors.messageFrame, s.colors.messageBackground);
        crt::write("Sort? (Y/N) ");
        if (askYesNo()) maintenance.sort();
        closeWindow();
      }
      break;
    case scan::f6:
      if (maintenance.shrink) {
        maintenance.shrink();
        showDatabaseStatus();
      }
      break;
    case scan::f7:
      if (maintenance.backup) maintenance.backup();
      break;
    case scan::f8: chooseEntry(selection, 1); return true;
    case scan::f9: chooseEntry(selection, 2); return true;
  }
  return false;
}

}  // namespace

// One table for the whole program, handed out by reference so that its operations can be set from
// elsewhere; databaseFunctionKey tests each before calling it.
DatabaseMaintenance& databaseMaintenance() {
  static DatabaseMaintenance m;
  return m;
}

void activateDatabaseScreen() {
  DatabaseModuleState& s = databaseState();
  // The screen receives pointers into the module state, not copies, so a change of colours or
  // clock in the state is what it sees.
  setActiveScreen({
      .colors = &s.colors,
      .clockOn = &s.clockOn,
      .integerFieldLength = 4,
      .colorLabels = &kDatabaseColorLabels,
      .clockColumn = 50,
      .clockRow = 2,
      .redraw = redrawDatabaseScreen,
  });
}

bool startDatabaseModule(const DatabaseProfile& profile) {
  DatabaseModuleState& s = databaseState();
  s = DatabaseModuleState{};
  s.profile = &profile;
  s.clockOn = true;
  activateDatabaseScreen();
  initWindowStack();
  s.menuTable[1] = " VIEW & EDIT RECORD";
  s.menuTable[2] = " ADD ANOTHER RECORD";
  profile.resetNumbers();
  s.menuSelection = 1;
  s.colors.screenTitle = profile.title;
  setModuleColorDefaults(s.colors);
  if (!openDatabaseFile()) return false;
  loadColorScheme();
  s.colors.screenTitle = profile.title;
  return true;
}

void drawDatabaseFrame() {
  const DatabaseModuleState& s = databaseState();
  const ColorScheme& c = s.colors;
  closeFiveWindows();
  crt::textBackground(0);
  crt::clrScr();

  crt::textBackground(c.titleBackground);
  crt::textColor(c.titleText);
  // Clearing a window fills it with the current background, which paints the panel. Its row 4 is
  // screen row 5, above the status lines.
  crt::window(5, 2, 75, 9);
  crt::clrScr();
  crt::gotoXY(1, 4);
  crt::writeln("  " + c.screenTitle);
  crt::window(1, 1, 79, 25);

  const std::string shade = repeatChar(60, '\xB0');
  // writeDirect counts from 0, so the pattern covers screen columns 11 to 70 and rows 11 to 24,
  // and the two windows opened below lie on top of it.
  for (int row = 10; row <= 23; ++row) writeDirect(10, row, static_cast<uint8_t>(c.pattern), shade);
  crt::textColor(15);
  crt::textBackground(0);

  openWindow(16, 13, 38, 21, c.bottomText, c.bottomBackground);
  const struct {
    const char* key;
    const char* description;
  } lines[] = {{"  F1: ", "Help"},   {"  F3: ", "Colors"},      {"  F4: ", "Clock On/Off"}, {"  F5: ", "Sort"},
               {"  F6: ", "Shrink"}, {"  F7: ", "Backup Data"}, {"  ESC", "-Exit "}};
  for (size_t i = 0; i < std::size(lines); ++i) {
    crt::textColor(c.bottomFunctionKey);
    crt::write(lines[i].key);
    crt::textColor(c.bottomText);
    crt::write(lines[i].description);
    // No line end after the last entry: on the bottom row of a window it would scroll the list up
    // and lose the first line.
    if (i + 1 < std::size(lines)) crt::writeln();
  }

  openWindow(41, 13, 63, 21, c.topText, c.topBackground);
  drawMenuEntries(s.menuTable, kEntries);
}

std::string freeSpaceStatusText(double bytes) {
  // What would reach past the title panel (the trailing blanks first) is
  // left off.
  std::string text = freeDiskSpaceText(bytes);
  // Only ever shortens: resize on a shorter text would pad it with zero bytes.
  if (text.size() > kFreeSpaceRoom) text.resize(kFreeSpaceRoom);
  return text;
}

std::string recordCountText(int count) { return "Number of records = " + crt::rightAligned(count, 4); }

std::string databaseSizeText(int64_t count, int recordSize) {
  // In 64 bits: right for any file the file system can hold.
  return "Database size =  " + crt::rightAligned(count * recordSize, 7) + " bytes";
}

// Needs the database file open, since the size is worked out from its record count. Columns 6 and
// 38, counted from 0, are screen columns 7 and 39; the second is where kFreeSpaceRoom begins.
void showDatabaseStatus() {
  const ColorScheme& c = databaseState().colors;
  const uint8_t a = attribute(c.titleText, c.titleBackground);
  const int count = recordCount();
  writeDirect(6, 6, a, recordCountText(count));
  writeDirect(6, 7, a, databaseSizeText(databaseState().file->size(), activeProfile().recordSize));
  writeDirect(38, 6, a, freeSpaceStatusText(diskFree(' ')));
}

void runDatabaseModule(const DatabaseProfile& profile) {
  // Back to the main menu: the other copy has the records.
  if (!startDatabaseModule(profile)) {
    showFileOpenElsewhere(profile.fileName);
    return;
  }
  DatabaseModuleState& s = databaseState();
  homeAndClear();
  crt::textBackground(0);
  drawDatabaseFrame();
  const MenuDescription menu{
      .entries = &s.menuTable, .count = kEntries, .lineWidth = kLineWidth, .functionKey = databaseFunctionKey};
  do {
    showDatabaseStatus();
    seekRecord(0);
    if (!menuEntryChosen(menu, s)) continue;
    if (s.menuSelection == 1) browseRecords();
    else addRecords();
  } while (!s.leaveRequested);
  closeDatabaseFile();
  closeMenuScreen();
}
