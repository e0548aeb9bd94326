/*
 * Draws the menu screen: a title band above a shaded backdrop, a function-key window and a menu
 * window. drawScreenFrame paints in that order and leaves both windows open, so entries drawn next
 * land in the menu window, and closeMenuScreen later closes the pair. Colours are taken from the
 * active screen's scheme at each drawing, and the free disk space is written onto the title band.
 */
#include "toolkit/frame.h"

#include <cstdio>

#include "platform/machine/machine.h"
#include "platform/screen/crt.h"
#include "toolkit/clock.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

void drawScreenFrame() {
  const ColorScheme& c = screenColors();
  closeFiveWindows();
  crt::textBackground(0);
  crt::clrScr();
  // Comes before the windows, because its shading covers the cells they sit on and would overwrite
  // them.
  drawTitleWindow();
  openWindow(13, 21, 67, 23, c.bottomText, c.bottomBackground);
  const struct {
    const char* text;
    bool key;
  } pieces[] = {{"  F1: ", true}, {"Help", false},         {"  F3:", true}, {"Colors ", false},
                {"  F4: ", true}, {"Clock On/Off", false}, {"  ESC", true}, {"-Exit", false}};
  for (const auto& piece : pieces) {
    crt::textColor(piece.key ? c.bottomFunctionKey : c.bottomText);
    crt::write(piece.text);
  }
  openWindow(25, 10, 55, 18, c.topText, c.topBackground);
}

void drawTitleWindow() {
  const ColorScheme& c = screenColors();
  crt::textBackground(c.titleBackground);
  crt::textColor(c.titleText);
  crt::window(5, 2, 75, 5);
  crt::clrScr();
  // Centres the title: one of 20 characters starts at column 25 of the 71-column band.
  crt::gotoXY((70 - static_cast<int>(c.screenTitle.size())) / 2, 2);
  crt::writeln(c.screenTitle);
  crt::window(1, 1, 79, 25);
  const std::string shade = repeatChar(59, '\xB0');
  for (int row = 7; row <= 23; ++row) writeDirect(10, row, static_cast<uint8_t>(c.pattern), shade);
  crt::textColor(15);
  crt::textBackground(0);
}

double diskFree(char driveLetter) {
  // A, B and C are those drives; any other character is the current drive.
  char drive = 0;
  if (driveLetter >= 'a' && driveLetter <= 'c') drive = static_cast<char>(driveLetter - 'a' + 'A');
  if (driveLetter >= 'A' && driveLetter <= 'C') drive = driveLetter;
  uint64_t bytes = 0;
  // A failed query gives 0, the same figure as a full disk.
  if (platform::drives().freeSpace(drive, bytes) != 0) return 0;
  return static_cast<double>(bytes);
}

std::string freeDiskSpaceText(double bytes) {
  char number[40];
  std::snprintf(number, sizeof number, "%8.0f", bytes);
  // Every digit is kept: cutting the number to ten characters would show a
  // wrong figure for any disk with 10 GB or more free, and the line has room.
  return "Free disk space = " + std::string(number) + " bytes   ";
}

void showFreeDiskSpace() {
  const ColorScheme& c = screenColors();
  writeDirect(6, 4, attribute(c.titleText, c.titleBackground), freeDiskSpaceText(diskFree(' ')));
}

void drawMenuEntries(const MenuTable& table, int count) {
  int column = 1, row = 1;
  if (isColorDisplay()) crt::textBackground(screenColors().messageBackground);
  crt::clrScr();
  for (int j = 1; j <= count; ++j) {
    // The row goes up before it is used, so a column holds rows 2 to 16, fifteen entries; the
    // sixteenth starts at column 20, row 2.
    if (++row > 16) {
      column += 19;
      row = 2;
    }
    crt::gotoXY(column, row);
    // A blank and the name padded to 18 make 19 cells, the step between columns.
    crt::write(" " + table[j] + spaces(18 - static_cast<int>(table[j].size())));
    crt::writeln();
  }
}

void closeMenuScreen() {
  closeWindow();
  closeWindow();
  crt::textColor(15);
  crt::textBackground(0);
  setCursorSize(1);
  crt::clrScr();
}
