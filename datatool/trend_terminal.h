#pragma once
// The trend chart on the terminal: a kitty image or sixels through the same
// pixel encoder as the title screen, or characters in cells
// (datatool/trend_cells.h) where the terminal shows no pixels.
#include <string>

#include "datatool/history.h"

namespace datatool {

// Draws the chart over the terminal's width and all its rows but one and
// writes it to standard output, in the mode the title screen would take
// (PARVELLA_GRAPHICS, else the terminal's answer to the device-attributes
// query). Standard output that is no terminal ends the command.
void showTrendOnTerminal(const std::string& title, const PlayerHistory& history);

}  // namespace datatool
