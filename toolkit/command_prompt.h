#pragma once
// A prompt line of single-key commands, each key shown between < and > with
// its name after it ("<B>egin  <E>nd  <ESC>When Finished"). The line is drawn
// from its text, and a click on a key as drawn types that key.
#include <cstdint>

#include "platform/screen/console.h"

struct CommandPrompt {
  const char* text = "";
  int column = 0, row = 0;  // 0-based cell of the first character, as writeDirect
};

// Writes the line at its place in the attribute.
void showCommandPrompt(const CommandPrompt& prompt, uint8_t attr);
// The key of the command whose <...> the clicked cell lies in, brackets
// included: the character in upper case, Esc for "ESC". -1 for any other
// cell and for the wheel.
int commandClicked(const CommandPrompt& prompt, const platform::MouseEvent& event);

struct CommandKey {
  int code = 0;          // as readCommandKey gives it
  bool clicked = false;  // typed by a click on the prompt
};
// Waits for a key (as readCommandKey) or a click on one of the prompt's
// commands; other mouse events are passed over.
CommandKey readCommandKeyOrClick(const CommandPrompt& prompt);
