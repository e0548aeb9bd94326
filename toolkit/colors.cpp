#include "toolkit/colors.h"

#include <cstdint>
#include <iterator>
#include <tuple>

#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/files/work_files.h"
#include "platform/screen/crt.h"
#include "toolkit/editor.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {
const char* const kColorFile = "PARVELLA.CNF";
const char* const kNewColorFile = "PARVELLA.$$$";  // the new colours, until they replace the old
constexpr int kTitleLength = 60;

// The numbers of the file, in the order of its lines 2..15.
int16_t* fileOrder(ColorScheme& c, int i) {
  int16_t* fields[] = {&c.messageFrame,     &c.messageBackground, &c.bottomText,    &c.bottomFunctionKey,
                       &c.bottomBackground, &c.topText,           &c.topBackground, &c.titleText,
                       &c.titleBackground,  &c.slideBar,          &c.pattern,       &c.helpForeground,
                       &c.helpBackground,   &c.reservedValue};
  return fields[i];
}
constexpr int kNumbers = 14;

// The slots the dialog offers, in its order (the order of the screen's
// ColorDialogLabels).
struct Slot {
  int16_t ColorScheme::*field;
  int highest;  // 15 for a text colour, 7 for a background
};
const Slot kSlots[] = {
    {&ColorScheme::titleText, 15},         {&ColorScheme::titleBackground, 7},  {&ColorScheme::bottomText, 15},
    {&ColorScheme::bottomFunctionKey, 15}, {&ColorScheme::bottomBackground, 7}, {&ColorScheme::topText, 15},
    {&ColorScheme::topBackground, 7},      {&ColorScheme::slideBar, 15},        {&ColorScheme::pattern, 15},
    {&ColorScheme::helpForeground, 15},    {&ColorScheme::helpBackground, 7},
};
static_assert(std::size(kSlots) == std::tuple_size_v<ColorDialogLabels>);
}  // namespace

namespace {

// The title and the numbers of the file into c, or false, with c as it was,
// when the file holds something no number can be read from (a word, a
// number beyond 32 bits, control bytes) or ends before its last number (an
// empty file, one cut short): numbers taken as 0 would draw black on black.
bool readColorFile(ColorScheme& c) {
  ColorScheme read = c;
  platform::TextFile file;
  file.assign(kColorFile);
  file.reset();
  try {
    read.screenTitle = file.readLine(kTitleLength);
    for (int i = 0; i < kNumbers; ++i) {
      if (file.seekEof()) return false;
      // A number beyond 16 bits keeps its low 16 bits, as a 16-bit read does.
      *fileOrder(read, i) = static_cast<int16_t>(file.readInteger());
    }
  } catch (const platform::RunTimeError& e) {
    if (e.code != platform::errors::kInvalidNumericFormat) throw;
    return false;
  }
  file.close();
  c = read;
  return true;
}

}  // namespace

// A file that holds no colours, or not all of them, is taken as none:
// otherwise it would stop every start and module entry until it was deleted
// by hand, or show the screens black on black.
void loadColorScheme() {
  if (platform::fileExists(kColorFile) && readColorFile(screenColors())) return;
  closeFiveWindows();
  crt::clrScr();
  editColorScheme();
}

void saveColorScheme() {
  ColorScheme& c = screenColors();
  // The new colours go whole to a file of their own, on the disk, before it
  // takes the old one's place in one step: whatever fails, the old file (or
  // none, where there was none) is what stays under the name. A colour file
  // kept as a link stays one: the file it leads to is replaced.
  platform::FileReplacement replacement(kColorFile, kNewColorFile);
  platform::TextFile file;
  file.assign(replacement.workFile());
  file.rewrite();
  file.writeLine(c.screenTitle.substr(0, kTitleLength));
  for (int i = 0; i < kNumbers; ++i) file.writeLine(std::to_string(*fileOrder(c, i)));
  file.sync();
  file.close();
  replacement.putInPlace();
}

void showColorPalette(int n) {
  crt::writeln();
  crt::textBackground(0);
  for (int i = 1; i <= n; ++i) {
    crt::textColor(i);
    crt::write(static_cast<long>(i), 3);
  }
  crt::textColor(15);
  crt::writeln();
}

void editColorScheme() {
  ColorScheme& c = screenColors();
  const ColorDialogLabels& labels = *activeScreen().colorLabels;
  openWindow(1, 5, 79, 20, 15, 0);
  crt::textColor(15);
  crt::textBackground(0);
  crt::writeln(" Changing the Colors");
  crt::writeln();
  for (size_t i = 0; i < labels.size(); ++i) {
    const Slot& slot = kSlots[i];
    int16_t& value = c.*slot.field;
    do {
      crt::writeln();
      showColorPalette(slot.highest);
      crt::textColor(slot.field == &ColorScheme::titleText && value == 0 ? 15 : value);
      crt::write(labels[i]);
      crt::write(static_cast<long>(value), slot.field == &ColorScheme::topBackground ? 0 : 2);
      crt::write(" --> ");
      // Whatever key ends the field only ends it: the dialog goes on.
      bool upPressed = false, escPressed = false;
      readIntegerField(value, crt::whereX(), crt::whereY(), upPressed, escPressed);
    } while (value < 0 || value > slot.highest);
  }
  saveColorScheme();
  // The dialog, then the function-key and menu windows of the frame below it.
  closeWindow();
  closeWindow();
  closeWindow();
  if (activeScreen().redraw) activeScreen().redraw();
}

namespace {
void setColorDefaults(ColorScheme& c, int titleText, int titleBackground) {
  c.messageFrame = 15;
  c.messageBackground = 1;
  c.bottomText = 15;
  c.bottomFunctionKey = 11;
  c.bottomBackground = 4;
  c.topText = 15;
  c.topBackground = 1;
  c.titleText = static_cast<int16_t>(titleText);
  c.titleBackground = static_cast<int16_t>(titleBackground);
  c.slideBar = 4;
  c.pattern = 11;
  c.helpForeground = 15;
  c.helpBackground = 2;
  c.reservedValue = 1;
}
}  // namespace

void setMainMenuColorDefaults(ColorScheme& c) { setColorDefaults(c, 10, 1); }
void setModuleColorDefaults(ColorScheme& c) { setColorDefaults(c, 0, 7); }
