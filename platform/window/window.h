#pragma once
// The program in a window of its own instead of the terminal: the page in
// the PC's font and colours, graphics in real pixels, the keyboard, mouse
// and speaker through SDL.
#include <functional>
#include <string>

namespace platform {

struct WindowProgram {
  std::string name = "parvella";  // for the window's title and the messages
  std::string title = "Parvella";
  std::function<int()> program;
};

// Opens the window, installs it as the machine (console, clock, graphics
// display), runs the program and closes the window. Returns the program's
// exit code; 1 when there is no display to open a window on or the PC font
// cannot be read (said on standard error), 255 after an exception the
// program let out.
int runInWindow(const WindowProgram& program);

// The whole-number scale at which the page's 640 x 400 pixels fit a
// screen whose usable area is w x h (at least 1).
int openingScale(int w, int h);

}  // namespace platform
