#include "platform/pixels/terminal_pixel_display.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/machine/standard_output.h"
#include "platform/pixels/cell_picture.h"
#include "platform/pixels/standard_terminal.h"

namespace platform {
namespace {

void writeToTerminal(const std::string& s) { writeAll(s.data(), s.size()); }

}  // namespace

TerminalPixelDisplay::TerminalPixelDisplay(std::function<void(const char*, size_t)> typed,
                                           std::function<void()> overwritten)
    : typed_(std::move(typed)), overwritten_(std::move(overwritten)) {
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Keys typed while the terminal's answer was awaited go on to the keyboard.
TerminalAnswer TerminalPixelDisplay::query() {
  std::string keys;
  const TerminalAnswer a = askTerminal(writeToTerminal, STDIN_FILENO, kAnswerTimeoutMs, keys);
  if (!keys.empty() && typed_) typed_(keys.data(), keys.size());
  return a;
}

GraphicsKind TerminalPixelDisplay::detect() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return GraphicsKind::None;
  const char* forced = std::getenv("PARVELLA_GRAPHICS");
  std::string force = forced ? forced : "";
  if (force == "cga") {
    output_ = PixelMode::Symbols;
    return GraphicsKind::Cells;
  }
  const TerminalAnswer a = query();
  cellWidth_ = a.cellWidth;
  cellHeight_ = a.cellHeight;
  output_ = pixelModeFor(force, a.answered, a.sixel);
  return output_ == PixelMode::Symbols ? GraphicsKind::Cells : GraphicsKind::Pixels;
}

void TerminalPixelDisplay::begin(int, int) {
  active_ = true;
  lastShown_ = Framebuffer{};
  writeToTerminal("\x1b[?25l\x1b[0m\x1b[H\x1b[2J");
}

TerminalPixelDisplay::Cells TerminalPixelDisplay::cells() const {
  Cells c;
  const TerminalSize size = standardOutputTerminalSize().value_or(TerminalSize{80, 25, 0, 0});
  c.columns = size.columns;
  c.rows = size.rows;
  const int xPixels = size.xPixels, yPixels = size.yPixels;
  c.cellWidth = cellWidth_ > 0 ? cellWidth_ : xPixels > 0 ? xPixels / c.columns : 10;
  c.cellHeight = cellHeight_ > 0 ? cellHeight_ : yPixels > 0 ? yPixels / c.rows : 20;
  return c;
}

PixelRequest TerminalPixelDisplay::requestFor(const Cells& c) const {
  PixelRequest r;
  r.mode = output_;
  // The 16 PC colours: the terminal's own in cells, the sixels' registers;
  // a kitty image takes them as they are.
  r.palette = output_ == PixelMode::Kitty ? Palette::Truecolor : Palette::Pc16;
  r.columns = c.columns;
  // A picture down to the last row would scroll the screen.
  r.rows = output_ == PixelMode::Symbols ? c.rows : std::max(1, c.rows - 1);
  r.cellWidth = c.cellWidth;
  r.cellHeight = c.cellHeight;
  // Sixels are the terminal's own pixels: the picture keeps its shape.
  r.keepShape = output_ == PixelMode::Sixel;
  r.utf8 = utf8_;
  return r;
}

namespace {

std::vector<uint8_t> rgbOf(const Framebuffer& picture) {
  std::vector<uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (uint8_t p : picture.pixels) {
    const Rgb& c = kPcPalette[p & 15];
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  return rgb;
}

PixelPicture pixelsOf(const Framebuffer& picture, const std::vector<uint8_t>& rgb) {
  return {.width = picture.width, .height = picture.height, .format = PixelFormat::Rgb, .bytes = rgb.data()};
}

// Each row placed by itself: the terminal's line ends may not return.
std::string placedRows(const std::string& rows) {
  std::string out;
  size_t start = 0;
  for (int row = 1; start <= rows.size(); ++row) {
    size_t nl = rows.find('\n', start);
    out += "\x1b[" + std::to_string(row) + ";1H";
    out.append(rows, start, (nl == std::string::npos ? rows.size() : nl) - start);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// ESC [ ... m for a PC colour on black.
std::string colorSequence(uint8_t color) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return "\x1b[0;" + std::to_string((color & 8 ? 90 : 30) + kAnsi[color & 7]) + ";40m";
}

// Characters over the symbols, each at its own place.
std::string charactersOver(const std::vector<CellText>& texts) {
  std::string out;
  for (const CellText& t : texts)
    out += "\x1b[" + std::to_string(t.row + 1) + ";" + std::to_string(t.column + 1) + "H" + colorSequence(t.color) +
           t.text;
  return out + "\x1b[0m";
}

// The image centred in the request's cells, black around it.
std::string centredImage(const std::string& image, const PixelRequest& r, PixelSize size) {
  int column = (r.columns * r.cellWidth - size.width) / 2 / r.cellWidth;
  int row = (r.rows * r.cellHeight - size.height) / 2 / r.cellHeight;
  return "\x1b[0;40m\x1b[2J\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H" + image +
         "\x1b[0m";
}

}  // namespace

std::string TerminalPixelDisplay::encode(const Framebuffer& picture) {
  const PixelRequest request = requestFor(cells());
  if (output_ == PixelMode::Symbols) {
    const CellPicture inCells = cellPicture(picture, request.columns, request.rows, utf8_);
    const std::vector<uint8_t> rgb = rgbOf(inCells.symbols);
    return placedRows(encodePicture(pixelsOf(inCells.symbols, rgb), request)) + charactersOver(inCells.texts);
  }
  // Drawn again for the terminal's own pixels, so that no line is lost to
  // a shrinking: sixels at the fitted size, a kitty image over all the
  // cells with black around the picture, which keeps its shape.
  if (output_ == PixelMode::Sixel) {
    const PixelSize fitted = fittedSize(picture.width, picture.height, request);
    const Framebuffer drawn = redrawnAt(picture, fitted.width, fitted.height);
    const std::vector<uint8_t> rgb = rgbOf(drawn);
    return centredImage(encodePicture(pixelsOf(drawn, rgb), request), request, fitted);
  }
  const Framebuffer drawn =
      fittedOnBlack(picture, request.columns * request.cellWidth, request.rows * request.cellHeight);
  const std::vector<uint8_t> rgb = rgbOf(drawn);
  return "\x1b[H" + encodePicture(pixelsOf(drawn, rgb), request);
}

void TerminalPixelDisplay::show(const Framebuffer& picture) {
  if (!active_) return;
  if (picture == lastShown_) return;
  lastShown_ = picture;
  writeToTerminal(encode(picture));
}

bool TerminalPixelDisplay::redraw() {
  if (!active_) return false;
  if (output_ == PixelMode::Kitty) writeToTerminal(kDeleteKittyImages);
  writeToTerminal("\x1b[0m\x1b[H\x1b[2J");
  if (lastShown_.width > 0) writeToTerminal(encode(lastShown_));
  return true;
}

void TerminalPixelDisplay::end() {
  if (!active_) return;
  active_ = false;
  // Images first (the kitty protocol keeps them apart from the text), then
  // the cells, sixels among them.
  if (output_ == PixelMode::Kitty) writeToTerminal(kDeleteKittyImages);
  writeToTerminal("\x1b[0m\x1b[H\x1b[2J");
  if (overwritten_) overwritten_();
}

std::string TerminalPixelDisplay::resetBytes() const {
  // A title screen cut short leaves no kitty image behind.
  return knownForKittyImages() ? kDeleteKittyImages : "";
}

std::unique_ptr<TerminalDisplay> makeTerminalPixelDisplay(std::function<void(const char*, size_t)> typed,
                                                          std::function<void()> overwritten) {
  return std::make_unique<TerminalPixelDisplay>(std::move(typed), std::move(overwritten));
}

}  // namespace platform
