#pragma once
// The graphics title screen at start-up: a double yellow frame, the product
// name in the Gothic font, the description and release in the Small font,
// a red prompt; one key ends it for good.
#include <cstdint>

// Registers the drivers and fonts held in the program and starts graphics
// with detection. On failure writes the reason on the text screen and
// returns false (the program then ends with exit code 1).
bool startGraphics(int16_t& driver, int16_t& mode);
// Draws the title screen, waits for a key (only its first code is read) and
// blanks the graphics screen.
void showTitleScreen(int16_t driver);
// The rectangle from (x, y) to the screen's far corner, and the one dx, dy
// inside it, in color.
void drawDoubleFrame(int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t color);

// Start graphics, show the title screen, close graphics. Returns 0, or the
// exit code 1 when graphics cannot be started.
int runTitleScreen();
