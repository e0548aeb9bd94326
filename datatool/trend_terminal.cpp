#include "datatool/trend_terminal.h"

#include <cstdlib>
#include <iostream>

#include "datatool/command.h"
#include "datatool/trend_cells.h"
#include "datatool/trend_chart.h"
#include "platform/pixels/pixel_encoder.h"
#include "platform/pixels/standard_terminal.h"

namespace datatool {
namespace {

// A cell's pixels where the terminal does not tell.
constexpr int kCellWidth = 10, kCellHeight = 20;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Sixels take up to 256 registers chosen from the chart's colours; cells
// the colours the terminal has.
platform::Palette chosenPalette(platform::PixelMode mode) {
  if (mode != platform::PixelMode::Symbols) return platform::Palette::Truecolor;
  const std::string colors = environment("COLORTERM");
  if (colors == "truecolor" || colors == "24bit") return platform::Palette::Truecolor;
  if (environment("TERM").find("256color") != std::string::npos) return platform::Palette::Indexed256;
  return platform::Palette::Pc16;
}

bool utf8Locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string value = environment(name);
    if (value.empty()) continue;
    return value.find("UTF-8") != std::string::npos || value.find("utf8") != std::string::npos ||
           value.find("UTF8") != std::string::npos || value.find("utf-8") != std::string::npos;
  }
  return false;
}

// How long the terminal's answer is awaited, as at the title screen.
constexpr int kAnswerTimeoutMs = 100;

platform::PixelRequest requestFor(const platform::TerminalSize& size) {
  const std::string forced = environment("PARVELLA_GRAPHICS");
  if (!platform::knownGraphicsChoice(forced))
    std::cerr << "parvella-data: PARVELLA_GRAPHICS=" << forced << " is unknown (it takes " << platform::kGraphicsChoices
              << "); the terminal's answer chooses\n";
  const platform::TerminalAnswer answer =
      forced == "cga" ? platform::TerminalAnswer{} : platform::askStandardTerminal(kAnswerTimeoutMs);
  platform::PixelRequest r;
  r.mode = platform::pixelModeFor(forced, answer.answered, answer.sixel);
  r.palette = chosenPalette(r.mode);
  r.columns = size.columns;
  r.rows = size.rows > 1 ? size.rows - 1 : 1;  // the prompt's row stays free
  r.cellWidth = answer.cellWidth > 0 ? answer.cellWidth : size.xPixels > 0 ? size.xPixels / size.columns : kCellWidth;
  r.cellHeight = answer.cellHeight > 0 ? answer.cellHeight : size.yPixels > 0 ? size.yPixels / size.rows : kCellHeight;
  r.utf8 = utf8Locale();
  return r;
}

}  // namespace

void showTrendOnTerminal(const std::string& title, const PlayerHistory& history) {
  const std::optional<platform::TerminalSize> size = platform::standardOutputTerminalSize();
  if (!size)
    throw CommandFailure{kExitUsage,
                         "standard output is no terminal: name a picture with --output FILE.png or FILE.svg"};
  const platform::PixelRequest request = requestFor(*size);
  if (request.mode == platform::PixelMode::Symbols) {
    std::cout << cellChartBytes(trendCells(title, history, request.columns, request.rows, request.utf8),
                                request.palette)
              << "\n";
  } else {
    // No text is smaller than the terminal's own.
    const RgbaPicture chart = trendPicture(title, history, request.columns * request.cellWidth,
                                           request.rows * request.cellHeight, 1, request.cellHeight);
    const platform::PixelPicture picture{chart.width, chart.height, platform::PixelFormat::Rgba, chart.pixels.data(),
                                         0};
    const std::string image = platform::encodePicture(picture, request);
    // A kitty image is placed in rows made for it; sixels end where the
    // terminal leaves the cursor, and a new line follows them.
    if (request.mode == platform::PixelMode::Kitty) std::cout << platform::kittyImageInRowsBelow(image, request.rows);
    else std::cout << image << "\n";
  }
  std::cout.flush();
  if (!std::cout) throw CommandFailure{kExitFileError, "standard output: cannot be written"};
}

}  // namespace datatool
