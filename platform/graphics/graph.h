#pragma once
// A small graphics library for the title screen: detection of the display,
// the drivers and fonts held in the program and their registration, one
// framebuffer in the 16 PC colours, rectangles, and text in stroked fonts
// with justification, direction and size. Calls report through a result
// code that graphResult reads, with the message texts of graphErrorMsg.
// Coordinates are pixels from the top left (0, 0) to (getMaxX, getMaxY).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/framebuffer.h"

namespace graph {

// Drivers; kDetect asks initGraph to detect the display.
constexpr int16_t kDetect = 0, kCga = 1, kMcga = 2, kEga = 3, kEga64 = 4, kEgaMono = 5, kHercMono = 7, kVga = 9;
// Modes: CGA's 640 x 200, EGA's 640 x 350, VGA's 640 x 480, Hercules' 720 x 348.
constexpr int16_t kCgaHi = 4, kEgaHi = 1, kVgaLo = 0, kVgaMed = 1, kVgaHi = 2, kHercMonoHi = 0;

// Result codes.
enum : int {
  kOk = 0,
  kNoInitGraph = -1,
  kNotDetected = -2,
  kFileNotFound = -3,
  kInvalidDriver = -4,
  kNoLoadMem = -5,
  kNoScanMem = -6,
  kNoFloodMem = -7,
  kFontNotFound = -8,
  kNoFontMem = -9,
  kInvalidMode = -10,
  kError = -11,
  kIoError = -12,
  kInvalidFont = -13,
  kInvalidFontNum = -14,
  kInvalidVersion = -18,
};

// The drivers held in the program.
enum class HeldDriver { Cga, Herc, EgaVga };
// Fonts: 2 and 4 are held in the program as stroked fonts.
constexpr int kDefaultFont = 0, kTriplexFont = 1, kSmallFont = 2, kSansSerifFont = 3, kGothicFont = 4;
constexpr int kHorizDir = 0, kVertDir = 1;
// Justification: horizontally left, centre, right; vertically bottom, centre, top.
constexpr int kLeftText = 0, kCenterText = 1, kRightText = 2, kBottomText = 0, kTopText = 2;

// Makes a driver or font held in the program usable. Returns the driver or
// font number, or a negative result code.
int registerDriver(HeldDriver driver);
int registerFont(int font);

// The driver and highest mode that fit the display, or kNotDetected as the driver.
void detectGraph(int16_t& driver, int16_t& mode);
// Starts graphics. driver kDetect detects the display first. Only
// registered drivers serve: drivers are never read from files, so path
// plays no part. On failure driver is set to the result code.
void initGraph(int16_t& driver, int16_t& mode, std::string_view path);
// The result of the last operation that sets one; reading it resets it to kOk.
int graphResult();
std::string graphErrorMsg(int code);
// Sets the mode again: a blank picture, every setting back to its default.
void setGraphMode(int16_t mode);
int16_t getGraphMode();
void closeGraph();
bool graphicsActive();

int getMaxX();
int getMaxY();
int getMaxColor();
void setColor(int color);
int getColor();
int getPixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);

void setTextJustify(int horizontal, int vertical);
// A font that is not registered leaves the font as it was and sets kFontNotFound.
void setTextStyle(int font, int direction, int size);
// Writes text at (x, y) as justification places it. Size 4 is a stroked
// font's design height; size n scales it by n / 4.
void outTextXY(int x, int y, std::string_view text);
// The text's extent along its direction, and its capitals' height.
int textWidth(std::string_view text);
int textHeight(std::string_view text);

// The current picture (valid while graphics are active).
const platform::Framebuffer& framebuffer();

// Everything back to the state at program start (no registrations): for tests.
void resetGraph();

}  // namespace graph
