#pragma once
// Framed text windows laid over the screen, on one program-wide stack, and
// the small screen helpers every screen uses.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/video_page.h"

struct WindowRect {
  int16_t left = 1, top = 1, right = 80, bottom = 25;
};

struct WindowLevel {
  uint8_t screenImage[platform::VideoPage::kSize];
  WindowRect savedWindow;
  int16_t savedColumn, savedRow;
};

struct WindowStack {
  static constexpr int kLevels = 7;
  WindowRect currentWindow;
  int16_t windowDepth = 0;
  WindowLevel levels[kLevels];  // level k at index k - 1
};

WindowStack& windowStack();

void initWindowStack();
void openWindow(int left, int top, int right, int bottom, int frameColor, int background);
void closeWindow();
void closeFiveWindows();
void drawWindowFrame(int left, int top, int right, int bottom, int frameColor, int background);
// Paints text straight into the page from the 0-based cell (column, row),
// continuing on the next row past column 79; at most 80 characters.
void writeDirect(int column, int row, uint8_t attr, std::string_view text);
// Reads keys until one is Y or N, in either case, and echoes it in upper
// case; every other key rings the bell. True for Y. The other questions and
// the timed message are in messages.h.
bool askYesNo();
void ringBell();
std::string spaces(int n);
std::string repeatChar(int n, char c);
void setCursorSize(int n);
void homeAndClear();

// Frame characters of the PC character set.
namespace frame {
constexpr char topLeft = '\xD5', topRight = '\xB8', bottomLeft = '\xD4', bottomRight = '\xBE';
constexpr char horizontal = '\xCD', vertical = '\xB3';
}  // namespace frame
