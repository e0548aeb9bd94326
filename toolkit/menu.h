#pragma once
// The highlight-bar selector of every menu: the main menu and the module
// menus, each with its own entries, highlight width and function keys.
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/types.h"

struct MenuDescription {
  const MenuTable* entries = nullptr;
  int count = 0;
  // Characters after the pointer in a highlighted line (spaces fill the entry
  // text up to it): 27 in the main menu, 19 in the module menus.
  int lineWidth = 27;
  // Called with the scan code of every extended key before the highlight is
  // redrawn. Returns true when the selector is to return at once (the
  // selection may have been set).
  std::function<bool(int scanCode, int16_t& selection)> functionKey;
};

// Shows the highlight bar in the current text window and returns when Enter
// or Esc alone was pressed (then leaveRequested is set).
void selectMenuItem(const MenuDescription& menu, int16_t& selection, bool& leaveRequested);

// What every menu screen (the main menu, each module's) keeps while it runs.
struct MenuScreenState {
  ColorScheme colors;
  MenuTable menuTable;
  int16_t menuSelection = 1;    // the highlighted entry, from 1
  bool leaveRequested = false;  // Esc alone, until the exit question says N
  bool clockOn = false;
};

// One pass of a menu screen's selector, with the two-line cursor: true when
// an entry was chosen; otherwise leaving was asked for, and the exit question
// has left leaveRequested set (Y) or cleared (N).
bool menuEntryChosen(const MenuDescription& menu, MenuScreenState& screen);

// The function keys every menu screen has: F1 its help file from the given
// line, F3 the colour dialog, F4 the clock on or off. False for any other.
bool menuScreenKey(int scanCode, MenuScreenState& screen, const std::string& helpFile, int helpLine);

// How many times a selector has started showing its menu: recovery tells by
// it whether a restarted module got as far as its menu.
long menuSelectorStarts();

// The lines the selector writes: the pointer or a blank, the text, blanks.
std::string highlightedLine(const std::string& text, int lineWidth);
std::string plainLine(const std::string& text, int lineWidth);
