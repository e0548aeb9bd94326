#include "platform/real_graphics.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <chafa.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/curses_console.h"

extern char** environ;

namespace platform {
namespace {

int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

void send(const std::string& s) { writeAll(s.data(), s.size()); }

// What chafa knows of this terminal from its environment.
ChafaTermInfo* detectedTermInfo() {
  return chafa_term_db_detect(chafa_term_db_get_default(), environ);
}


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

bool TerminalGraphics::knownForKittyImages() {
  ChafaTermInfo* info = detectedTermInfo();
  bool kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  chafa_term_info_unref(info);
  return kitty;
}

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
    output_ = Output::Symbols;
    return GraphicsKind::Cells;
  }
  Answer a = query();
  cellWidth_ = a.cellWidth;
  cellHeight_ = a.cellHeight;
  if (force == "vga") {
    output_ = knownForKittyImages() ? Output::Kitty : Output::Sixel;
    return GraphicsKind::Pixels;
  }
  if (a.answered && knownForKittyImages()) {
    output_ = Output::Kitty;
    return GraphicsKind::Pixels;
  }
  if (a.answered && a.sixel) {
    output_ = Output::Sixel;
    return GraphicsKind::Pixels;
  }
  output_ = Output::Symbols;
  return GraphicsKind::Cells;
}

void TerminalGraphics::begin(int, int) {
  active_ = true;
  lastShown_ = Framebuffer{};
  send("\x1b[?25l\x1b[0m\x1b[H\x1b[2J");
}

std::string TerminalGraphics::encode(const Framebuffer& picture) {
  int columns, rows, xPixels, yPixels;
  terminalSize(columns, rows, xPixels, yPixels);
  int cellW = cellWidth_ > 0 ? cellWidth_ : xPixels > 0 ? xPixels / columns : 10;
  int cellH = cellHeight_ > 0 ? cellHeight_ : yPixels > 0 ? yPixels / rows : 20;
  // A picture down to the last row would scroll the screen.
  int imageRows = output_ == Output::Symbols ? rows : std::max(1, rows - 1);

  // Sixels: pixels scaled to the terminal's own by repeating them, so the
  // lines stay sharp and no blended colour comes in. In cells chafa takes
  // the picture as it is.
  int outW = picture.width, outH = picture.height;
  if (output_ == Output::Sixel) {
    outW = columns * cellW;
    outH = imageRows * cellH;
  } else if (output_ == Output::Kitty) {
    // The terminal scales a kitty image to its cells: it goes at its own size.
    cellW = std::max(1, picture.width / columns);
    cellH = std::max(1, picture.height / imageRows);
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4);
  size_t o = 0;
  for (int y = 0; y < outH; ++y) {
    int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / outH);
    for (int x = 0; x < outW; ++x) {
      int sx = static_cast<int>(static_cast<int64_t>(x) * picture.width / outW);
      const Rgb& c = kPcPalette[picture.at(sx, sy) & 15];
      rgba[o++] = c.r;
      rgba[o++] = c.g;
      rgba[o++] = c.b;
      rgba[o++] = 255;
    }
  }

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  // The picture has flat colours and thin lines: little search finds the
  // symbols. One thread: the program has no others.
  chafa_canvas_config_set_work_factor(config, 0.0f);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_set_n_threads(1);
  chafa_canvas_config_set_geometry(config, columns, imageRows);
  chafa_canvas_config_set_cell_geometry(config, cellW, cellH);
  ChafaSymbolMap* symbols = nullptr;
  if (output_ == Output::Symbols) {
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    // The terminal's own 16 colours, which are the PC's.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, utf8_ ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK |
                                                                              CHAFA_SYMBOL_TAG_BORDER |
                                                                              CHAFA_SYMBOL_TAG_BRAILLE |
                                                                              CHAFA_SYMBOL_TAG_SPACE)
                                               : CHAFA_SYMBOL_TAG_ASCII);
    chafa_canvas_config_set_symbol_map(config, symbols);
  } else {
    chafa_canvas_config_set_pixel_mode(config, output_ == Output::Kitty ? CHAFA_PIXEL_MODE_KITTY
                                                                        : CHAFA_PIXEL_MODE_SIXELS);
    // A sixel terminal may hold only 16 colour registers (a VT340 does): the
    // sixteen colours are all the picture needs.
    chafa_canvas_config_set_canvas_mode(
        config, output_ == Output::Kitty ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_INDEXED_16);
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), outW, outH, outW * 4);
  // The terminal's own sequences, and the others chafa knows for those it lacks.
  ChafaTermInfo* info = detectedTermInfo();
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  chafa_term_info_supplement(info, fallback);
  chafa_term_info_unref(fallback);
  GString* printed = chafa_canvas_print(canvas, info);
  std::string image(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  if (symbols) chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);

  if (output_ != Output::Symbols) return "\x1b[H" + image;
  // Each row placed by itself: the terminal's line ends may not return.
  std::string out;
  size_t start = 0;
  for (int row = 1; start <= image.size(); ++row) {
    size_t nl = image.find('\n', start);
    out += "\x1b[" + std::to_string(row) + ";1H";
    out.append(image, start, (nl == std::string::npos ? image.size() : nl) - start);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out + "\x1b[0m";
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
  if (output_ == Output::Kitty) send(kDeleteKittyImages);
  send("\x1b[0m\x1b[H\x1b[2J");
  if (overwritten_) overwritten_();
}

}  // namespace platform
