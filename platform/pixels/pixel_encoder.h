#pragma once
// A picture as the bytes that show it on a terminal: in character cells of
// block, border and braille symbols (or ASCII), as sixels, or as a kitty
// graphics image. A small library of its own (parvella_pixels), linking
// libchafa, glib and libsixel only: no ncurses, no text screen, no video
// page, so any program that has RGB(A) pixels and a terminal can use it.
//
//   platform::PixelPicture chart{.width = 640, .height = 480, .format = platform::PixelFormat::Rgba,
//                                .bytes = data};
//   platform::PixelRequest where{.mode = platform::PixelMode::Sixel, .palette = platform::Palette::Truecolor,
//                                .columns = 80, .rows = 24, .cellWidth = 10, .cellHeight = 20};
//   std::string bytes = platform::encodePicture(chart, where);  // written at the cursor
//
// The caller chooses the mode, as pixelModeFor does: PARVELLA_GRAPHICS=cga
// asks for symbols and =vga for pixels (kitty where knownForKittyImages(),
// else sixels); without it, what the terminal tells in its answer to a
// device-attributes query (platform/pixels/terminal_answer.h). The cell size in
// pixels comes from the terminal (CSI 16 t, or TIOCGWINSZ's pixels over its
// cells).
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class PixelMode {
  Symbols,  // character cells; rows apart by "\n", the colours reset at the end
  Sixel,    // one sixel image (DCS ... ST) drawn from the cursor
  Kitty,    // one image of the kitty graphics protocol, placed at the cursor over the cells
};

enum class Palette {
  // The 16 PC colours. Symbols in the terminal's own 16 colours (SGR 30..37,
  // 90..97, which terminals show as the PC's); sixels with exactly these 16
  // colours as registers (a VT340 holds no more), every pixel the nearest
  // of them, the picture scaled by repeating pixels so lines stay sharp.
  Pc16,
  // Symbols in the 240 colours of a 256-colour terminal beyond its 16;
  // sixels with the 256 registers of that fixed palette.
  Indexed256,
  // Symbols in 24-bit colour; sixels with up to 256 registers chosen from
  // the picture's colours. A kitty image is always in 24-bit colour.
  Truecolor,
};

enum class PixelFormat {
  Rgb,                 // 3 bytes a pixel
  Rgba,                // 4 bytes a pixel, alpha not premultiplied
  Bgra8Premultiplied,  // 4 bytes a pixel: cairo's ARGB32 on a little-endian machine
};

struct PixelPicture {
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::Rgb;
  const uint8_t* bytes = nullptr;
  size_t stride = 0;  // bytes from one row to the next; 0: width times the pixel's bytes
};

struct PixelRequest {
  PixelMode mode = PixelMode::Symbols;
  Palette palette = Palette::Pc16;
  int columns = 80, rows = 24;          // the cells the picture may take, from the cursor
  int cellWidth = 10, cellHeight = 20;  // a cell's pixels on the terminal
  // The picture keeps its proportions: it takes the largest area of them
  // inside the cells (fittedSize), from their top left. Otherwise it is
  // stretched over all of them.
  bool keepShape = false;
  // Symbols: false keeps to ASCII characters (a locale without UTF-8).
  bool utf8 = true;
};

struct PixelSize {
  int width = 0, height = 0;
};

// The bytes that show the picture. A kitty image goes at the picture's own
// pixels (the terminal scales it to the cells) and leaves the cursor where
// it was; sixels are the cells' pixels (or the fitted area's).
std::string encodePicture(const PixelPicture& picture, const PixelRequest& request);

// A kitty image `rows` rows high shown from the cursor's row down, none of
// it scrolled away: the rows are made first (newlines scroll the screen
// where the cursor stands near its foot), the image goes at their top, and
// the cursor ends at the first column of the row under it.
std::string kittyImageInRowsBelow(const std::string& image, int rows);

// The largest area of width:height inside the request's cells, in pixels.
PixelSize fittedSize(int width, int height, const PixelRequest& request);

// What libchafa's terminal database knows of the terminal named by the
// environment (TERM, KITTY_WINDOW_ID, ...), without asking the terminal.
bool knownForKittyImages();
bool knownForSixels();

// The mode a picture goes to the terminal in, from PARVELLA_GRAPHICS's
// value (forced) and the terminal's answer to the device-attributes query:
// "cga" symbols; "vga" a kitty image where the terminal is known for them,
// else sixels; otherwise a kitty image where the terminal answered and is
// known for them, sixels where its answer names them, else symbols.
PixelMode pixelModeFor(const std::string& forced, bool answered, bool answerNamesSixels);

// The values PARVELLA_GRAPHICS may take ("vga", "cga"), for a program to
// name one that is none of them; unset or empty is no choice, and known.
constexpr const char* kGraphicsChoices = "vga or cga";
bool knownGraphicsChoice(const std::string& forced);

}  // namespace platform
