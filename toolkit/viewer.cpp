/*
 * Pages through a file of fixed-size line records in a window. The two show functions locate their
 * file and pass its path, first line and layout to the paging loop, or show a notice when it is
 * missing. The loop holds the window and the file open together, and both ways out, past the last
 * line or by Esc, release them through the same helper. The data folders are program-wide state
 * and must be filled before a search can go beyond the working directory.
 */
#include "toolkit/viewer.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/files/files.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/clock.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

#ifndef PARVELLA_DATADIR
#define PARVELLA_DATADIR ""
#endif
#ifndef PARVELLA_BUILD_DATADIR
#define PARVELLA_BUILD_DATADIR ""
#endif

namespace {
constexpr int kRecordSize = 66;  // a length byte, then 65 characters

struct Layout {
  WindowRect window;
  int linesPerPage;
  int textColumn, firstRow;  // 1-based place of line 1 of a page
  int pageStepBack;          // "-" goes back this many lines
  int pagePromptColumn;
  const char* endPrompt;
  bool clockRuns;  // the prompts wait with the clock running
};

// In both layouts the step back is two pages (30 for 15 lines, 40 for 20), because the line
// counter already stands one page further on when "-" is read. A change to the page length needs
// the step changed with it.
const Layout kHelp{{5, 6, 75, 25}, 15, 8, 7, 30, 11, "Press any key to exit help...", true};
const Layout kTips{{5, 2, 75, 25}, 20, 10, 3, 40, 14, "Press any key to exit ...", false};
const char* const kPagePrompt = "Press \"-\" or \"+\" or ESC to exit...";
constexpr int kPromptRow = 24;

void missingFile(const std::string& message) {
  const ColorScheme& c = screenColors();
  openWindow(20, 10, 60, 14, c.helpForeground, c.helpBackground);
  crt::writeln(message);
  crt::write(" Press any key...");
  waitForKey();
  // Takes the key that ended the wait, so that it does not reach the screen underneath.
  crt::readWholeKey();
  closeWindow();
}

// A key, or the wheel as the key that pages the same way: towards the end
// as "+", back as "-". A click is no key.
Key readPagingKey() {
  for (;;) {
    Key key;
    const std::optional<platform::MouseEvent> event = crt::readWholeKeyOrMouse(key);
    if (!event) return key;
    if (event->kind == platform::MouseEvent::Kind::WheelDown) return Key{false, '+'};
    if (event->kind == platform::MouseEvent::Kind::WheelUp) return Key{false, '-'};
  }
}

void leave(platform::RecordFile& file) {
  file.close();
  // closeWindow restores cells, text window and cursor but not the background colour, so it is set
  // here for what is written next.
  crt::textBackground(screenColors().messageBackground);
  closeWindow();
}

void page(const std::string& path, int firstLine, const Layout& layout) {
  const ColorScheme& c = screenColors();
  const WindowRect& w = layout.window;
  openWindow(w.left, w.top, w.right, w.bottom, c.helpForeground, c.helpBackground);
  const uint8_t textAttr = attribute(c.helpForeground, c.helpBackground);
  const uint8_t promptAttr = attribute(4, c.helpBackground);
  platform::RecordFile file(kRecordSize);
  file.assign(path);
  file.resetReadOnly();
  // The file counts in records, so this is the number of lines, and line n is record n - 1.
  const int64_t lines = file.size();

  int64_t line = firstLine < 1 ? 1 : firstLine;
  int pageRow = 1;
  for (;;) {
    // A start beyond the end comes here at once. With 30 help lines the second page is full and
    // gets the paging prompt first; "+" then clears it and shows the end prompt alone, since line
    // is 31.
    if (line > lines) {
      writeDirect(10, kPromptRow - 1, promptAttr, layout.endPrompt);
      if (layout.clockRuns) {
        // gotoXY counts inside the frame: for the help window (35, 18) is screen column 40, row
        // 24, on the prompt's row.
        crt::gotoXY(40 - w.left, kPromptRow - w.top);
        waitForKey();
      }
      crt::readWholeKey();
      leave(file);
      return;
    }
    uint8_t record[kRecordSize];
    file.seek(line - 1);
    file.read(record);
    // A length byte above 65, say 200, is taken as 65, so the text never runs past the record.
    const int length = record[0] > kRecordSize - 1 ? kRecordSize - 1 : record[0];
    // The layout is 1-based and writeDirect 0-based: first row 7 and pageRow 1 give row 6.
    writeDirect(layout.textColumn - 1, layout.firstRow + pageRow - 2, textAttr,
                std::string_view(reinterpret_cast<const char*>(record + 1), length));
    ++pageRow;
    ++line;
    if (pageRow <= layout.linesPerPage) continue;

    pageRow = 1;
    writeDirect(layout.pagePromptColumn - 1, kPromptRow - 1, promptAttr, kPagePrompt);
    // The clock runs until the first key; keys after it are read at once.
    if (layout.clockRuns) waitForKeyOrMouse();
    Key key;
    do key = readPagingKey();
    while (!key.isCharacter('-') && !key.isCharacter('+') && !key.isCharacter(keys::esc));
    crt::clrScr();
    if (key.isCharacter(keys::esc)) {
      leave(file);
      return;
    }
    if (key.isCharacter('-')) {
      line -= layout.pageStepBack;
      if (line < 1) line = 1;
    }
  }
}
}  // namespace

ViewerState& viewerState() {
  static ViewerState state;
  return state;
}

void useInstalledDataFolders() {
  std::vector<std::string>& folders = viewerState().dataFolders;
  // Clearing first keeps a second call from adding the folders twice.
  folders.clear();
  const char* own = std::getenv("PARVELLA_HELP_DIR");
  // A variable set to an empty text counts as not set.
  if (own && *own) {
    folders.push_back(own);
    return;
  }
  for (const char* folder : {PARVELLA_BUILD_DATADIR, PARVELLA_DATADIR})
    if (*folder) folders.push_back(folder);
}

std::string locateDataFile(const std::string& fileName) {
  if (platform::fileExists(fileName)) return fileName;
  for (const std::string& folder : viewerState().dataFolders) {
    std::string path = folder + "/" + fileName;
    if (platform::fileExists(path)) return path;
  }
  return fileName;
}

void showHelpFile(const std::string& fileName, int firstLine) {
  const std::string path = locateDataFile(fileName);
  // The search returns the bare name when it finds nothing, so the result has to be tested again.
  if (!platform::fileExists(path)) {
    missingFile(" Help file " + fileName + " not found.");
    return;
  }
  page(path, firstLine, kHelp);
}

void showTipsFile(int firstLine) {
  const std::string path = locateDataFile("parvella.tps");
  if (!platform::fileExists(path)) {
    missingFile(" TEE Time Tips file 'PARVELLA.TPS' not found.");
    return;
  }
  page(path, firstLine, kTips);
}
