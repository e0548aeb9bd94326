#include "platform/real_graphics.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/curses_console.h"

namespace platform {
namespace {

int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

void send(const std::string& s) { writeAll(s.data(), s.size()); }

// One control sequence ESC [ params final at the start of s, or 0 when s
// holds none (yet). Sets complete when the sequence is whole.
size_t csiLength(const std::string& s, size_t at, bool& complete) {
  complete = false;
  if (at + 1 >= s.size() || s[at] != '\x1b' || s[at + 1] != '[') return 0;
  for (size_t i = at + 2; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      complete = true;
      return i - at + 1;
    }
    if (c < 0x20 || c > 0x3F) return 0;  // not a sequence's parameter: keys
  }
  return s.size() - at;  // cut short: wait for the rest
}

std::vector<int> numbers(const std::string& params) {
  std::vector<int> out;
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(any ? n : 0);
      n = 0;
      any = false;
    }
  }
  if (any) out.push_back(n);
  return out;
}

void terminalSize(int& columns, int& rows, int& xPixels, int& yPixels) {
  winsize ws{};
  columns = 80, rows = 25, xPixels = yPixels = 0;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
    xPixels = ws.ws_xpixel;
    yPixels = ws.ws_ypixel;
  }
}

}  // namespace

TerminalGraphics::TerminalGraphics(std::function<void(const char*, size_t)> typed, std::function<void()> overwritten)
    : typed_(std::move(typed)), overwritten_(std::move(overwritten)) {
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Asks for the cell size and the device attributes; terminals answer in
// order, so the attributes' answer ends the wait. Everything else that
// comes meanwhile was typed.
TerminalGraphics::Answer TerminalGraphics::query() {
  Answer a;
  send("\x1b[16t\x1b[c");
  std::string in;
  int64_t deadline = monotonicMs() + kAnswerTimeoutMs;
  std::string keys;
  while (!a.answered) {
    int64_t left = deadline - monotonicMs();
    if (left <= 0) break;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buf[256];
    ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got <= 0) break;
    in.append(buf, static_cast<size_t>(got));
    size_t i = 0;
    while (i < in.size()) {
      bool complete = false;
      size_t n = csiLength(in, i, complete);
      if (n == 0) {
        keys.push_back(in[i++]);
        continue;
      }
      if (!complete) break;
      std::string params = in.substr(i + 2, n - 3);
      char final = in[i + n - 1];
      if (final == 'c' && !params.empty() && params[0] == '?') {
        a.answered = true;
        for (int p : numbers(params.substr(1)))
          if (p == 4) a.sixel = true;
      } else if (final == 't' && numbers(params).size() == 3 && numbers(params)[0] == 6) {
        a.cellHeight = numbers(params)[1];
        a.cellWidth = numbers(params)[2];
      } else {
        keys.append(in, i, n);
      }
      i += n;
    }
    in.erase(0, i);
  }
  keys += in;  // a sequence cut short by the deadline was typed
  if (!keys.empty() && typed_) typed_(keys.data(), keys.size());
  return a;
}

GraphicsKind TerminalGraphics::detect() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return GraphicsKind::None;
  const char* forced = std::getenv("PARVELLA_GRAPHICS");
  std::string force = forced ? forced : "";
  if (force == "cga") {
    output_ = PixelMode::Symbols;
    return GraphicsKind::Cells;
  }
  Answer a = query();
  cellWidth_ = a.cellWidth;
  cellHeight_ = a.cellHeight;
  if (force == "vga") {
    output_ = knownForKittyImages() ? PixelMode::Kitty : PixelMode::Sixel;
    return GraphicsKind::Pixels;
  }
  if (a.answered && knownForKittyImages()) {
    output_ = PixelMode::Kitty;
    return GraphicsKind::Pixels;
  }
  if (a.answered && a.sixel) {
    output_ = PixelMode::Sixel;
    return GraphicsKind::Pixels;
  }
  output_ = PixelMode::Symbols;
  return GraphicsKind::Cells;
}

void TerminalGraphics::begin(int, int) {
  active_ = true;
  lastShown_ = Framebuffer{};
  send("\x1b[?25l\x1b[0m\x1b[H\x1b[2J");
}

TerminalGraphics::Cells TerminalGraphics::cells() const {
  Cells c;
  int xPixels, yPixels;
  terminalSize(c.columns, c.rows, xPixels, yPixels);
  c.cellWidth = cellWidth_ > 0 ? cellWidth_ : xPixels > 0 ? xPixels / c.columns : 10;
  c.cellHeight = cellHeight_ > 0 ? cellHeight_ : yPixels > 0 ? yPixels / c.rows : 20;
  return c;
}

PixelRequest TerminalGraphics::requestFor(const Cells& c) const {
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

// The image centred in the request's cells, black around it.
std::string centredImage(const std::string& image, const PixelRequest& r, PixelSize size) {
  int column = (r.columns * r.cellWidth - size.width) / 2 / r.cellWidth;
  int row = (r.rows * r.cellHeight - size.height) / 2 / r.cellHeight;
  return "\x1b[0;40m\x1b[2J\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H" + image +
         "\x1b[0m";
}

}  // namespace

std::string TerminalGraphics::encode(const Framebuffer& picture) {
  const PixelRequest request = requestFor(cells());
  const std::vector<uint8_t> rgb = rgbOf(picture);
  const PixelPicture pixels{.width = picture.width, .height = picture.height, .format = PixelFormat::Rgb,
                            .bytes = rgb.data()};
  const std::string image = encodePicture(pixels, request);
  switch (output_) {
    case PixelMode::Symbols: return placedRows(image);
    case PixelMode::Sixel: return centredImage(image, request, fittedSize(picture.width, picture.height, request));
    case PixelMode::Kitty: return "\x1b[H" + image;
  }
  return image;
}

void TerminalGraphics::show(const Framebuffer& picture) {
  if (!active_) return;
  if (picture.width == lastShown_.width && picture.height == lastShown_.height &&
      picture.pixels == lastShown_.pixels)
    return;
  lastShown_ = picture;
  send(encode(picture));
}

void TerminalGraphics::end() {
  if (!active_) return;
  active_ = false;
  // Images first (the kitty protocol keeps them apart from the text), then
  // the cells, sixels among them.
  if (output_ == PixelMode::Kitty) send(kDeleteKittyImages);
  send("\x1b[0m\x1b[H\x1b[2J");
  if (overwritten_) overwritten_();
}

}  // namespace platform
