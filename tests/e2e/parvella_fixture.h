#pragma once
// parvella in a pseudo-terminal, started in a fresh directory
// holding the colour file with the main menu's default colours, and brought
// to its main menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/terminal_harness.h"

namespace e2e {

// An overview record of 393 bytes that holds only the course's name.
inline std::string overviewRecord(const std::string& name) {
  std::string r(393, '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  return r;
}

inline std::string defaultColorFile() {
  const char* lines[] = {"Main Menu", "15", "1", "15", "11", "4", "15", "1", "10", "1", "4", "11", "15", "2", "1"};
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// What the main menu shows once it is drawn: its title and the highlight
// bar on one of its entries.
inline bool mainMenuShown(const Terminal& t) {
  // The title comes first, the bottom row of the pattern last.
  if (!t.hasText(34, 3, "Main Menu") || !t.hasText(69, 24, "\u2591")) return false;
  for (int row = 12; row <= 15; ++row)
    if (t.hasText(26, row, "\u25BA")) return true;
  return false;
}

// The title screen drawn in character cells: the yellow frame at two
// corners and the red prompt on the row above the last.
inline bool titleScreenShown(const Terminal& t) {
  constexpr int kYellow = 14, kRed = 4;
  if (t.cell(1, 1).fg != kYellow || t.cell(t.columns(), t.rows()).fg != kYellow) return false;
  for (int col = 2; col < t.columns(); ++col) {
    Cell c = t.cell(col, t.rows() - 1);
    if (c.fg == kRed && c.ch != U' ' && c.ch != U'\u2800') return true;
  }
  return false;
}

// Waits for the screen that `shown` tells, passing the title screen with
// one key once it is drawn.
inline bool passTitleScreen(Terminal& t, const std::function<bool()>& shown, int timeoutMs = 8000) {
  bool keySent = false;
  return t.waitFor(
      [&] {
        if (shown()) return true;
        if (!keySent && titleScreenShown(t)) {
          t.waitQuiet(30, 1000);  // the whole picture is out
          t.send(" ");
          keySent = true;
        }
        return false;
      },
      timeoutMs);
}

// Waits for the main menu, passing the title screen with a key, until the
// program has finished drawing it.
inline bool reachMainMenu(Terminal& t, int timeoutMs = 8000) {
  return passTitleScreen(
             t, [&] { return mainMenuShown(t); }, timeoutMs) &&
         t.waitQuiet(100, 2000);
}

class ParvellaTest : public testing::Test {
 protected:
  void SetUp() override { dir.write("PARVELLA.CNF", defaultColorFile()); }

  // Starts parvella and waits for its main menu.
  void startAtMainMenu(const std::string& termName = "xterm-256color") {
    ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), termName)) << "cannot start parvella";
    ASSERT_TRUE(reachMainMenu(term)) << "no main menu:\n" << term.dump();
  }

  // Every cell of text from (column, row) in these colours.
  testing::AssertionResult shows(int column, int row, const std::string& text, int fg, int bg) const {
    if (!term.hasText(column, row, text))
      return testing::AssertionFailure() << "at " << column << "," << row << " expected \"" << text << "\", found \""
                                         << term.text(column, row, static_cast<int>(Terminal::utf8Length(text)))
                                         << "\"\n"
                                         << term.dump();
    int n = static_cast<int>(Terminal::utf8Length(text));
    for (int i = 0; i < n; ++i) {
      Cell c = term.cell(column + i, row);
      if (c.fg != fg || c.bg != bg)
        return testing::AssertionFailure() << "cell " << column + i << "," << row << " is " << c.fg << " on " << c.bg
                                           << ", expected " << fg << " on " << bg;
    }
    return testing::AssertionSuccess();
  }

  TempFolder dir;
  Terminal term;
};

}  // namespace e2e
