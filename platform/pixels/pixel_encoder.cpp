/*
 * Turns raw pixels into the bytes a terminal shows. encodePicture sends sixels in the 16 PC
 * colours through libsixel, scaling the picture here first; the other requests go through chafa in
 * the order geometry, config, canvas, printed string. Kitty needs a step on each side of chafa:
 * RGB is widened to RGBA before, and a cursor option is inserted after. Both routes take their
 * size from fittedSize when the proportions are to be kept. The functions that choose a mode read
 * chafa's terminal database and share no state with the encoding.
 */
#include "platform/pixels/pixel_encoder.h"

#include <chafa.h>
#include <sixel.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/machine/framebuffer.h"

// POSIX leaves this declaration to the program; chafa's detection reads the variables from it.
extern char** environ;

namespace platform {
namespace {

// Owners of the C libraries' objects: each freed by its own call however
// the encoding ends.
template <auto Free>
struct FreeWith {
  // The pointer type is deduced at the call, so one template fits each library's unref. unique_ptr
  // does not call it for a null pointer.
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
struct FreeGString {
  // TRUE frees the characters along with the GString, so the text has to be copied out before the
  // owner goes.
  void operator()(GString* s) const { g_string_free(s, TRUE); }
};
using CanvasConfig = std::unique_ptr<ChafaCanvasConfig, FreeWith<chafa_canvas_config_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, FreeWith<chafa_canvas_unref>>;
using SymbolMap = std::unique_ptr<ChafaSymbolMap, FreeWith<chafa_symbol_map_unref>>;
using TermInfo = std::unique_ptr<ChafaTermInfo, FreeWith<chafa_term_info_unref>>;
using Printed = std::unique_ptr<GString, FreeGString>;
using SixelOutput = std::unique_ptr<sixel_output_t, FreeWith<sixel_output_unref>>;
using SixelDither = std::unique_ptr<sixel_dither_t, FreeWith<sixel_dither_unref>>;

TermInfo detectedTermInfo() { return TermInfo(chafa_term_db_detect(chafa_term_db_get_default(), environ)); }

size_t bytesPerPixel(PixelFormat f) { return f == PixelFormat::Rgb ? 3 : 4; }
// Rows 640 pixels wide without a given stride are 1920 bytes apart in RGB and 2560 in the
// four-byte formats.
size_t strideOf(const PixelPicture& p) {
  return p.stride ? p.stride : static_cast<size_t>(p.width) * bytesPerPixel(p.format);
}

ChafaPixelType chafaPixelType(PixelFormat f) {
  switch (f) {
    case PixelFormat::Rgb: return CHAFA_PIXEL_RGB8;
    case PixelFormat::Rgba: return CHAFA_PIXEL_RGBA8_UNASSOCIATED;
    case PixelFormat::Bgra8Premultiplied: return CHAFA_PIXEL_BGRA8_PREMULTIPLIED;
  }
  // Reached only by a value that is none of the enumerators.
  return CHAFA_PIXEL_RGB8;
}

ChafaCanvasMode chafaCanvasMode(PixelMode mode, Palette palette) {
  if (mode == PixelMode::Kitty) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (palette) {
    case Palette::Pc16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case Palette::Indexed256:
      // Symbols leave out the terminal's first 16 colours, which users often redefine; sixels
      // bring their own registers and can use all 256.
      return mode == PixelMode::Sixel ? CHAFA_CANVAS_MODE_INDEXED_256 : CHAFA_CANVAS_MODE_INDEXED_240;
    case Palette::Truecolor: return CHAFA_CANVAS_MODE_TRUECOLOR;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

ChafaPixelMode chafaPixelMode(PixelMode mode) {
  switch (mode) {
    case PixelMode::Symbols: return CHAFA_PIXEL_MODE_SYMBOLS;
    case PixelMode::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PixelMode::Kitty: return CHAFA_PIXEL_MODE_KITTY;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The cells the picture takes and the pixels of each as chafa is told them.
struct Geometry {
  int columns, rows, cellWidth, cellHeight;
};

Geometry geometryFor(const PixelPicture& picture, const PixelRequest& r) {
  Geometry g{std::max(1, r.columns), std::max(1, r.rows), std::max(1, r.cellWidth), std::max(1, r.cellHeight)};
  if (r.keepShape) {
    // Cells are rounded up so that a part-filled one still counts. 640 x 480 in 80 x 24 cells of
    // 10 x 20 fits at 640 x 480, which gives (640 + 9) / 10 = 64 columns and (480 + 19) / 20 = 24
    // rows.
    PixelSize fit = fittedSize(picture.width, picture.height, r);
    g.columns = std::clamp((fit.width + g.cellWidth - 1) / g.cellWidth, 1, g.columns);
    g.rows = std::clamp((fit.height + g.cellHeight - 1) / g.cellHeight, 1, g.rows);
  }
  if (r.mode == PixelMode::Kitty) {
    // The terminal scales a kitty image to its cells: it goes at its own size.
    g.cellWidth = std::max(1, picture.width / g.columns);
    // Both divisions drop the remainder: a picture 650 wide over 80 columns gets cells of 8, so
    // 640 pixels in all. The maximum keeps a cell from being 0 when the picture has fewer pixels
    // than cells.
    g.cellHeight = std::max(1, picture.height / g.rows);
  }
  return g;
}

SymbolMap symbolsFor(bool utf8) {
  SymbolMap symbols(chafa_symbol_map_new());
  // A new symbol map is empty, so what is added here is all that chafa may draw with.
  chafa_symbol_map_add_by_tags(symbols.get(),
                               utf8 ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                   CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE)
                                    : CHAFA_SYMBOL_TAG_ASCII);
  return symbols;
}

CanvasConfig configFor(const Geometry& g, const PixelRequest& r) {
  CanvasConfig config(chafa_canvas_config_new());
  // Flat colours and thin lines: little search finds the symbols.
  chafa_canvas_config_set_work_factor(config.get(), 0.0f);
  // Preprocessing would raise contrast and saturation in the small palettes and so shift the
  // picture's colours.
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  // Dithering would speckle flat areas.
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_geometry(config.get(), g.columns, g.rows);
  chafa_canvas_config_set_cell_geometry(config.get(), g.cellWidth, g.cellHeight);
  chafa_canvas_config_set_pixel_mode(config.get(), chafaPixelMode(r.mode));
  chafa_canvas_config_set_canvas_mode(config.get(), chafaCanvasMode(r.mode, r.palette));
  if (r.mode == PixelMode::Symbols) {
    SymbolMap symbols = symbolsFor(r.utf8);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());  // the config keeps a copy
  }
  return config;
}

Canvas drawnCanvas(const CanvasConfig& config, const PixelPicture& picture) {
  Canvas canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), chafaPixelType(picture.format), picture.bytes, picture.width,
                               picture.height, static_cast<int>(strideOf(picture)));
  return canvas;
}

// The terminal's own sequences, and the others chafa knows for those it lacks.
std::string printedCanvas(const Canvas& canvas) {
  TermInfo info = detectedTermInfo();
  TermInfo fallback(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
  chafa_term_info_supplement(info.get(), fallback.get());
  Printed printed(chafa_canvas_print(canvas.get(), info.get()));
  // Copied by length while the GString still lives; printed frees it on return.
  return std::string(printed->str, printed->len);
}

// C=1: the terminal leaves the cursor where the image starts, instead of
// moving it past the image, which scrolls the screen from its foot.
void keepKittyCursor(std::string& image) {
  // The insertion goes right behind this prefix: a=T,f=32 becomes a=T,C=1,f=32. An image without
  // the prefix is left as it is.
  const std::string transmit = "\x1b_Ga=T,";
  for (size_t at = image.find(transmit); at != std::string::npos; at = image.find(transmit, at + 1))
    image.insert(at + transmit.size(), "C=1,");
}

// The picture's RGB pixels with an opaque alpha.
std::vector<uint8_t> rgbaOf(const PixelPicture& picture) {
  // The factors are widened before they are multiplied, so a large picture does not overflow int.
  std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  size_t o = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // The step of 3 fits PixelFormat::Rgb alone, which the caller checks. Going through strideOf
      // skips any padding at a row's end.
      const uint8_t* px = picture.bytes + static_cast<size_t>(y) * strideOf(picture) + static_cast<size_t>(x) * 3;
      rgba[o++] = px[0];
      rgba[o++] = px[1];
      rgba[o++] = px[2];
      rgba[o++] = 255;
    }
  return rgba;
}

std::string encodedByChafa(const PixelPicture& given, const PixelRequest& request) {
  chafa_set_n_threads(1);  // the programs have no other threads
  // chafa copies RGB pixels into a kitty image of its own size as they are,
  // three bytes a pixel where the image holds four: it gets them as RGBA.
  std::vector<uint8_t> rgba;
  PixelPicture picture = given;
  if (request.mode == PixelMode::Kitty && given.format == PixelFormat::Rgb) {
    rgba = rgbaOf(given);
    // The picture now points into rgba, which is declared outside this block so that it lives
    // until the canvas is drawn. Stride 0 fits its unpadded rows.
    picture = {given.width, given.height, PixelFormat::Rgba, rgba.data(), 0};
  }
  Geometry g = geometryFor(picture, request);
  // The config is a temporary that ends with this statement; the canvas keeps a private copy.
  Canvas canvas = drawnCanvas(configFor(g, request), picture);
  std::string out = printedCanvas(canvas);
  // Without the reset, text written after the picture could take on its last colours.
  if (request.mode == PixelMode::Symbols) out += "\x1b[0m";
  if (request.mode == PixelMode::Kitty) keepKittyCursor(out);
  return out;
}

// One pixel as red, green, blue.
Rgb pixelAt(const PixelPicture& p, int x, int y) {
  const uint8_t* px = p.bytes + static_cast<size_t>(y) * strideOf(p) + static_cast<size_t>(x) * bytesPerPixel(p.format);
  switch (p.format) {
    case PixelFormat::Rgb: return {px[0], px[1], px[2]};
    case PixelFormat::Rgba:
      // Scaling by alpha lays the pixel over black: 200 at alpha 128 becomes 200 * 128 / 255 =
      // 100. The premultiplied format below has this done already and only needs its bytes
      // reordered.
      return {static_cast<uint8_t>(px[0] * px[3] / 255), static_cast<uint8_t>(px[1] * px[3] / 255),
              static_cast<uint8_t>(px[2] * px[3] / 255)};
    case PixelFormat::Bgra8Premultiplied: return {px[2], px[1], px[0]};
  }
  return {0, 0, 0};
}

// The picture at size by repeating its pixels, as RGB bytes.
std::vector<uint8_t> repeatedPixels(const PixelPicture& picture, PixelSize size) {
  std::vector<uint8_t> rgb(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 3);
  size_t o = 0;
  for (int y = 0; y < size.height; ++y) {
    // Rounds down to the source row: from 200 rows to 400, rows 0 and 1 both take row 0, and row
    // 399 takes 199. As y stays below size.height, the result stays inside the picture.
    int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / size.height);
    for (int x = 0; x < size.width; ++x) {
      Rgb c = pixelAt(picture, static_cast<int>(static_cast<int64_t>(x) * picture.width / size.width), sy);
      rgb[o++] = c.r;
      rgb[o++] = c.g;
      rgb[o++] = c.b;
    }
  }
  return rgb;
}

// libsixel's write callback. It may come many times for one image, with out the string that
// pcSixels handed to sixel_output_new.
int appendSixels(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<size_t>(size));
  return 0;
}

// The 16 PC colours as libsixel's palette, every pixel taking the nearest.
SixelDither pcDither() {
  sixel_dither_t* raw = nullptr;
  // The raw pointer gets its owner only after success, so a failure leaves nothing to free.
  if (SIXEL_FAILED(sixel_dither_new(&raw, 16, nullptr))) throw std::bad_alloc();
  SixelDither dither(raw);
  uint8_t palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[3 * i] = kPcPalette[i].r;
    palette[3 * i + 1] = kPcPalette[i].g;
    palette[3 * i + 2] = kPcPalette[i].b;
  }
  sixel_dither_set_palette(dither.get(), palette);  // copied into the dither
  sixel_dither_set_diffusion_type(dither.get(), SIXEL_DIFFUSE_NONE);
  // Has to match the three bytes a pixel that repeatedPixels writes.
  sixel_dither_set_pixelformat(dither.get(), SIXEL_PIXELFORMAT_RGB888);
  return dither;
}

// Sixels whose registers are the 16 PC colours.
std::string pcSixels(const PixelPicture& picture, const PixelRequest& r) {
  PixelSize size = r.keepShape ? fittedSize(picture.width, picture.height, r)
                               : PixelSize{std::max(1, r.columns) * std::max(1, r.cellWidth),
                                           std::max(1, r.rows) * std::max(1, r.cellHeight)};
  std::vector<uint8_t> rgb = repeatedPixels(picture, size);
  // Declared before the output object, so the string the callback appends to outlives it.
  std::string out;
  sixel_output_t* raw = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&raw, appendSixels, &out, nullptr))) throw std::bad_alloc();
  SixelOutput output(raw);
  sixel_output_set_palette_type(output.get(), SIXEL_PALETTETYPE_RGB);
  SixelDither dither = pcDither();
  if (SIXEL_FAILED(sixel_encode(rgb.data(), size.width, size.height, 3, dither.get(), output.get())))
    throw std::runtime_error("sixel encoding failed");
  return out;
}

}  // namespace

std::string encodePicture(const PixelPicture& picture, const PixelRequest& request) {
  // Rejected here because the code below divides by these sizes and reads the bytes unchecked.
  if (picture.width <= 0 || picture.height <= 0 || picture.bytes == nullptr) return {};
  if (request.mode == PixelMode::Sixel && request.palette == Palette::Pc16) return pcSixels(picture, request);
  return encodedByChafa(picture, request);
}

std::string kittyImageInRowsBelow(const std::string& image, int rows) {
  if (rows <= 0) return image;
  const std::string n = std::to_string(rows);
  // Moving the cursor down never scrolls, so the newlines must make the rows first. With 3 rows:
  // three newlines, up 3, the image, down 3. The count is right only if the image leaves the
  // cursor in place, as keepKittyCursor arranges.
  return "\r" + std::string(static_cast<size_t>(rows), '\n') + "\x1b[" + n + "A" + image + "\x1b[" + n + "B\r";
}

PixelSize fittedSize(int width, int height, const PixelRequest& r) {
  const int64_t areaW = std::max(1, r.columns) * int64_t{std::max(1, r.cellWidth)};
  const int64_t areaH = std::max(1, r.rows) * int64_t{std::max(1, r.cellHeight)};
  if (width <= 0 || height <= 0) return {};
  // Compares the two shapes by cross-multiplying, in 64 bits and without fractions. In an area of
  // 800 x 480, a 1600 x 400 picture is bound by the width and becomes 800 x 200, while a 640 x 480
  // one is bound by the height and stays 640 x 480. The maximum keeps a very thin picture at least
  // one pixel thick.
  if (areaW * height <= areaH * width)
    return {static_cast<int>(areaW), std::max(1, static_cast<int>(areaW * height / width))};
  return {std::max(1, static_cast<int>(areaH * width / height)), static_cast<int>(areaH)};
}

bool knownForKittyImages() {
  return chafa_term_info_have_seq(detectedTermInfo().get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
}

bool knownForSixels() { return chafa_term_info_have_seq(detectedTermInfo().get(), CHAFA_TERM_SEQ_BEGIN_SIXELS); }

// The environment alone does not bring pixels unless they are forced: a terminal that gave no
// answer gets symbols. An unknown forced value falls through to the automatic choice, so a program
// that wants to refuse it calls knownGraphicsChoice first.
PixelMode pixelModeFor(const std::string& forced, bool answered, bool answerNamesSixels) {
  if (forced == "cga") return PixelMode::Symbols;
  if (forced == "vga") return knownForKittyImages() ? PixelMode::Kitty : PixelMode::Sixel;
  if (answered && knownForKittyImages()) return PixelMode::Kitty;
  if (answered && answerNamesSixels) return PixelMode::Sixel;
  return PixelMode::Symbols;
}

bool knownGraphicsChoice(const std::string& forced) { return forced.empty() || forced == "vga" || forced == "cga"; }

}  // namespace platform
