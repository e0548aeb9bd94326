/*
 * Draws lines, boxes and stroked text into one in-memory picture and lends that picture to the
 * machine while graphics are active. The calls share the single State behind state(): a driver
 * must be registered before initGraph accepts it, and a font before setTextStyle does. Text goes
 * from outTextXY, which places its box, through strokeText, which walks the glyph points, to
 * strokeLine, which draws the pixels and records the exact stroke. Failures are left in
 * State::result for graphResult to fetch, while drawing calls outside active graphics do nothing.
 */
#include "platform/graphics/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/stroke_font.h"
#include "platform/machine/display.h"
#include "platform/machine/machine.h"

namespace graph {

using platform::Framebuffer;

namespace {

// A stroked font's capitals at size 4, in pixels.
constexpr int kGothicDesignHeight = 30;
constexpr int kSmallDesignHeight = 7;

struct TextSettings {
  int font = kDefaultFont, direction = kHorizDir, size = 1;
  int horizontal = kLeftText, vertical = kTopText;
};

struct State {
  // Indexed by the value of HeldDriver, which is also what heldDriverFor returns, so the two must
  // keep the same order.
  bool driverRegistered[3] = {};
  bool fontRegistered[5] = {};
  bool active = false;
  int16_t driver = 0, mode = 0;
  // An error stays here until it is read, overwritten by a later one or cleared by a successful
  // initGraph or a reset; other calls that succeed leave it alone.
  int result = kOk;
  Framebuffer picture;
  int color = 15;
  TextSettings text;
};

// The machine keeps a pointer to the picture in here while graphics are active, so the object must
// stay at one address; a reset assigns over it.
State& state() {
  static State s;
  return s;
}

struct ModeSize {
  int16_t driver, mode;
  int width, height;
};
// Mode numbers repeat between drivers, so a lookup needs both: mode 0 is 320 x 200 for kCga but
// 640 x 200 for kVga.
constexpr ModeSize kModes[] = {{kCga, 0, 320, 200},
                               {kCga, 1, 320, 200},
                               {kCga, 2, 320, 200},
                               {kCga, 3, 320, 200},
                               {kCga, kCgaHi, 640, 200},
                               {kEga, 0, 640, 200},
                               {kEga, kEgaHi, 640, 350},
                               {kVga, kVgaLo, 640, 200},
                               {kVga, kVgaMed, 640, 350},
                               {kVga, kVgaHi, 640, 480},
                               {kHercMono, kHercMonoHi, 720, 348}};

const ModeSize* findMode(int16_t driver, int16_t mode) {
  for (const ModeSize& m : kModes)
    if (m.driver == driver && m.mode == mode) return &m;
  return nullptr;
}

// The driver held in the program that serves a driver number, or -1.
int heldDriverFor(int16_t driver) {
  switch (driver) {
    case kCga:
    case kMcga: return static_cast<int>(HeldDriver::Cga);
    case kHercMono: return static_cast<int>(HeldDriver::Herc);
    case kEga:
    case kEga64:
    case kEgaMono:
    case kVga: return static_cast<int>(HeldDriver::EgaVga);
    default: return -1;
  }
}

// Null means that the font has no strokes here: registerFont refuses such a font, and the text
// calls measure it as 0 and draw nothing.
const StrokeFont* strokesOf(int font) {
  switch (font) {
    case kSmallFont: return &kSmallStrokes;
    case kGothicFont: return &kGothicStrokes;
    default: return nullptr;
  }
}

int designHeightOf(int font) { return font == kGothicFont ? kGothicDesignHeight : kSmallDesignHeight; }

// Pixels per design unit of the current text style.
double textScale(const StrokeFont& f) {
  const TextSettings& t = state().text;
  // The design height holds at size 4, hence the division by 4: Gothic capitals are 30 pixels high
  // at size 4 and 15 at size 2. f must be the strokes of the current font, because the height
  // comes from the settings and the units from f.
  return designHeightOf(t.font) * t.size / 4.0 / f.capHeight();
}

int advanceUnits(const StrokeFont& f, std::string_view text) {
  int units = 0;
  // The unsigned char keeps bytes above 127 positive; a character without a glyph advances by the
  // width of the blank.
  for (unsigned char c : text) units += f.glyph(c).right - f.glyph(c).left;
  return units;
}

// This also puts the text back to the default font, which has no strokes, so text appears only
// after a setTextStyle call that succeeds.
void setDefaults() {
  State& s = state();
  s.color = getMaxColor();
  s.text = TextSettings{};
}

}  // namespace

int registerDriver(HeldDriver driver) {
  State& s = state();
  s.driverRegistered[static_cast<int>(driver)] = true;
  switch (driver) {
    case HeldDriver::Cga: return kCga;
    case HeldDriver::Herc: return kHercMono;
    case HeldDriver::EgaVga: return kVga;
  }
  return kInvalidDriver;
}

int registerFont(int font) {
  State& s = state();
  // This check also keeps the index into fontRegistered within range, since only fonts 2 and 4
  // have strokes.
  if (strokesOf(font) == nullptr) {
    s.result = kInvalidFontNum;
    return kInvalidFontNum;
  }
  s.fontRegistered[font] = true;
  return font;
}

void detectGraph(int16_t& driver, int16_t& mode) {
  platform::Display* d = platform::machine().graphics;
  // A machine without a graphics service counts as one whose display cannot show graphics.
  platform::GraphicsKind found = d ? d->detect() : platform::GraphicsKind::None;
  if (found == platform::GraphicsKind::Cells) {
    driver = kCga;
    mode = kCgaHi;
  } else if (found == platform::GraphicsKind::Pixels) {
    driver = kVga;
    mode = kVgaHi;
  } else {
    driver = kNotDetected;
    mode = 0;
    state().result = kNotDetected;
  }
}

void initGraph(int16_t& driver, int16_t& mode, std::string_view) {
  State& s = state();
  if (driver == kDetect) {
    detectGraph(driver, mode);
    // detectGraph has already stored the failure in both driver and the result.
    if (driver < 0) return;
  }
  int held = heldDriverFor(driver);
  if (held < 0) {
    s.result = driver = kInvalidDriver;
    return;
  }
  // Not held in memory, and drivers are never loaded from files.
  if (!s.driverRegistered[held]) {
    s.result = driver = kFileNotFound;
    return;
  }
  const ModeSize* size = findMode(driver, mode);
  if (size == nullptr) {
    s.result = driver = kInvalidMode;
    return;
  }
  platform::Display* d = platform::machine().graphics;
  if (d == nullptr) {
    s.result = driver = kNotDetected;
    return;
  }
  // Every check is behind us here, so a failed call leaves the previous mode, picture and settings
  // as they were.
  s.driver = driver;
  s.mode = mode;
  s.active = true;
  s.picture.reset(size->width, size->height);
  setDefaults();
  d->begin(size->width, size->height);
  // The machine gets a pointer, not a copy, so later drawing shows in the picture it holds;
  // closeGraph must take the pointer back.
  platform::machine().picture = &s.picture;
  s.result = kOk;
}

int graphResult() {
  int r = state().result;
  state().result = kOk;
  return r;
}

std::string graphErrorMsg(int code) {
  switch (code) {
    case kOk: return "No error";
    case kNoInitGraph: return "(BGI) graphics not installed (use InitGraph)";
    case kNotDetected: return "Graphics hardware not detected";
    case kFileNotFound: return "Device driver file not found";
    case kInvalidDriver: return "Invalid device driver file";
    case kNoLoadMem: return "Not enough memory to load driver";
    case kNoScanMem: return "Out of memory in scan fill";
    case kNoFloodMem: return "Out of memory in flood fill";
    case kFontNotFound: return "Font file not found";
    case kNoFontMem: return "Not enough memory to load font";
    case kInvalidMode: return "Invalid graphics mode for selected driver";
    case kError: return "Graphics error";
    case kIoError: return "Graphics I/O error";
    case kInvalidFont: return "Invalid font file";
    case kInvalidFontNum: return "Invalid font number";
    case kInvalidVersion: return "Invalid version number";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

void setGraphMode(int16_t mode) {
  State& s = state();
  if (!s.active) {
    s.result = kNoInitGraph;
    return;
  }
  // The driver stays the one that initGraph accepted, and a mode it lacks leaves the picture and
  // settings untouched.
  const ModeSize* size = findMode(s.driver, mode);
  if (size == nullptr) {
    s.result = kInvalidMode;
    return;
  }
  s.mode = mode;
  s.picture.reset(size->width, size->height);
  setDefaults();
}

int16_t getGraphMode() { return state().mode; }

void closeGraph() {
  State& s = state();
  if (!s.active) return;
  s.active = false;
  // The pointer goes before the display ends, so the machine no longer refers to the picture by
  // then. Registrations and the picture itself are kept.
  platform::machine().picture = nullptr;
  if (platform::Display* d = platform::machine().graphics) d->end();
}

bool graphicsActive() { return state().active; }

int getMaxX() { return state().picture.width - 1; }
int getMaxY() { return state().picture.height - 1; }
int getMaxColor() { return 15; }

// Only the low four bits count, so 17 becomes 1 and the colour always indexes the palette of 16.
void setColor(int color) { state().color = color & 15; }
int getColor() { return state().color; }

int getPixel(int x, int y) {
  const Framebuffer& p = state().picture;
  // Points outside the picture, and all points while graphics are inactive, read as colour 0.
  return state().active && p.inside(x, y) ? p.at(x, y) : 0;
}

namespace {

// A line of the current colour from the rounded ends, kept as a stroke
// from the exact ones.
void strokeLine(double x1, double y1, double x2, double y2) {
  State& s = state();
  if (!s.active) return;
  const auto c = static_cast<uint8_t>(s.color);
  s.picture.line(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
                 static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)), c);
  s.picture.strokes.push_back(
      {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), c});
}

}  // namespace

void line(int x1, int y1, int x2, int y2) { strokeLine(x1, y1, x2, y2); }

void rectangle(int left, int top, int right, int bottom) {
  State& s = state();
  // The four lines would do nothing by themselves when inactive, but the outline below would still
  // be recorded.
  if (!s.active) return;
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
  // The corners may come in either order; the recorded outline has them sorted, so (50, 40) to
  // (10, 20) is kept as 10, 20, 50, 40.
  s.picture.outlines.push_back({std::min(left, right), std::min(top, bottom), std::max(left, right),
                                std::max(top, bottom), static_cast<uint8_t>(s.color)});
}

void setTextJustify(int horizontal, int vertical) {
  State& s = state();
  // One bad value rejects both, so the old pair stays together.
  if (horizontal < kLeftText || horizontal > kRightText || vertical < kBottomText || vertical > kTopText) {
    s.result = kError;
    return;
  }
  s.text.horizontal = horizontal;
  s.text.vertical = vertical;
}

void setTextStyle(int font, int direction, int size) {
  State& s = state();
  // The range check must come first, as font indexes fontRegistered next.
  if (font < 0 || font > kGothicFont) {
    s.result = kInvalidFontNum;
    return;
  }
  if (!s.fontRegistered[font]) {
    s.result = kFontNotFound;
    return;
  }
  s.text.font = font;
  s.text.direction = direction == kVertDir ? kVertDir : kHorizDir;
  // A size outside 1 to 10 is brought to the nearer end without an error.
  s.text.size = std::clamp(size, 1, 10);
}

int textWidth(std::string_view text) {
  const StrokeFont* f = strokesOf(state().text.font);
  // The units are summed first and rounded once, so rounding errors do not add up over the
  // characters.
  return f ? static_cast<int>(std::lround(advanceUnits(*f, text) * textScale(*f))) : 0;
}

int textHeight(std::string_view) {
  const StrokeFont* f = strokesOf(state().text.font);
  return f ? static_cast<int>(std::lround(f->capHeight() * textScale(*f))) : 0;
}

namespace {

struct Ink {
  // The start values are inverted, so a text that draws no stroke leaves left greater than right.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
};

// Where a text's strokes go: its box's top left and height on the screen,
// its direction, and pixels per design unit.
struct TextPlace {
  int left, top, boxH;
  bool vertical;
  double scale;
  // Design units (u along the text from its start, v down from the
  // capitals' top) to a point on the screen.
  void toScreen(double u, double v, double& px, double& py) const {
    if (vertical) {
      px = left + v;
      // Vertical text runs upwards from the foot of its box: with top 20 and boxH 50, u = 0 lands
      // at y = 70 and u = 50 at y = 20.
      py = top + boxH - u;
    } else {
      px = left + u;
      py = top + v;
    }
  }
};

// Draws the text's strokes; returns the box of their ink.
Ink strokeText(const StrokeFont& f, std::string_view text, const TextPlace& place) {
  Ink ink;
  auto inked = [&ink](double x, double y) {
    ink.add(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  };
  int pen = 0;  // design units advanced so far
  for (unsigned char c : text) {
    const StrokeGlyph& g = f.glyph(c);
    // The pen starts lifted for each character, so no line joins one glyph to the next.
    bool down = false;
    double lastX = 0, lastY = 0;
    for (int i = 0; i < g.count; ++i) {
      int gx = f.points[2 * (g.first + i)], gy = f.points[2 * (g.first + i) + 1];
      // A lift takes up a whole x, y pair, whose y is ignored.
      if (gx == kPenUp) {
        down = false;
        continue;
      }
      double px, py;
      // Glyph x is measured from the centre line, so subtracting the left bearing puts the glyph's
      // left edge at the pen: with left -5 and pen 20, x = -5 maps to 20 and x = 0 to 25.
      place.toScreen((pen + gx - g.left) * place.scale, (gy - f.capTop) * place.scale, px, py);
      if (down) {
        strokeLine(lastX, lastY, px, py);
        inked(lastX, lastY);
        inked(px, py);
      }
      lastX = px;
      lastY = py;
      down = true;
    }
    // A single point never has a second one to be joined to, so it is drawn as a line of no
    // length, a dot.
    if (g.count == 1) {
      strokeLine(lastX, lastY, lastX, lastY);
      inked(lastX, lastY);
    }
    pen += g.right - g.left;
  }
  return ink;
}

}  // namespace

void outTextXY(int x, int y, std::string_view text) {
  State& s = state();
  const StrokeFont* f = strokesOf(s.text.font);
  if (!s.active || f == nullptr) return;
  const int width = textWidth(text), height = textHeight(text);
  const bool vertical = s.text.direction == kVertDir;
  // The text's box on the screen: along x its width (its height when it
  // runs upwards), along y the other.
  int boxW = vertical ? height : width, boxH = vertical ? width : height;
  // x and y name the box's left edge, middle or far edge: centred on x = 320, a box 100 wide
  // starts at 270, and right-justified it starts at 220.
  int left = s.text.horizontal == kLeftText ? x : s.text.horizontal == kCenterText ? x - boxW / 2 : x - boxW;
  int top = s.text.vertical == kTopText ? y : s.text.vertical == kCenterText ? y - boxH / 2 : y - boxH;
  Ink ink = strokeText(*f, text, TextPlace{left, top, boxH, vertical, textScale(*f)});
  // Labels are recorded for horizontal text only, with the middle of the box, the capitals' height
  // and the ink's bounds.
  if (!vertical)
    s.picture.labels.push_back({std::string(text), static_cast<uint8_t>(s.color), left + boxW / 2, top + boxH / 2,
                                height, ink.left, ink.top, ink.right, ink.bottom});
}

const Framebuffer& framebuffer() { return state().picture; }

void resetGraph() {
  // Closing first takes the picture from the machine and ends the display, which needs the state
  // still marked active.
  if (state().active) closeGraph();
  state() = State{};
}

}  // namespace graph
