#pragma once
// What a terminal says of itself when asked: whether it shows sixels (in its
// answer to the device-attributes query) and the pixels of a cell (CSI 16 t).
#include <functional>
#include <string>

namespace platform {

struct TerminalAnswer {
  bool answered = false;              // the device attributes came
  bool sixel = false;                 // ... and name sixel graphics
  int cellWidth = 0, cellHeight = 0;  // pixels of a cell, when told
};

// Sends the two questions, then reads the answers from the file descriptor
// until the device attributes come (terminals answer in order) or the time
// is up. Everything else that comes meanwhile was typed: it goes to typed,
// a sequence cut short by the deadline with it.
TerminalAnswer askTerminal(const std::function<void(const std::string&)>& toTerminal, int inFd, int timeoutMs,
                           std::string& typed);

}  // namespace platform
