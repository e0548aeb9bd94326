#pragma once
// Graphics on a real terminal: the picture in the terminal's own pixels
// (sixel, or the kitty graphics protocol) where it shows pixels, and in
// character cells everywhere else, its lines and small texts as characters
// (platform/pixels/cell_picture.h) and the rest in block and braille symbols,
// encoded by platform/pixels/pixel_encoder.h. The terminal's answer to a device-attributes query, together
// with what chafa knows of the terminal, tells which; PARVELLA_GRAPHICS=vga
// or =cga decides instead.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/machine/display.h"
#include "platform/pixels/pixel_encoder.h"
#include "platform/pixels/terminal_answer.h"

namespace platform {

class TerminalPixelDisplay final : public TerminalDisplay {
 public:
  // typed receives the bytes the keyboard sent while the terminal's answer
  // was awaited; overwritten is told when graphics end that the text screen
  // must be drawn afresh.
  TerminalPixelDisplay(std::function<void(const char*, size_t)> typed, std::function<void()> overwritten);

  GraphicsKind detect() override;
  void begin(int width, int height) override;
  void show(const Framebuffer& picture) override;
  void end() override;
  bool redraw() override;
  std::string resetBytes() const override;

  // How long detection waits for the terminal's answer.
  static constexpr int kAnswerTimeoutMs = 100;
  static constexpr const char* kDeleteKittyImages = "\x1b_Ga=d\x1b\\";

 private:
  // The terminal's cells and the pixels of one.
  struct Cells {
    int columns = 80, rows = 25, cellWidth = 10, cellHeight = 20;
  };
  TerminalAnswer query();
  Cells cells() const;
  PixelRequest requestFor(const Cells& cells) const;
  std::string encode(const Framebuffer& picture);

  std::function<void(const char*, size_t)> typed_;
  std::function<void()> overwritten_;
  PixelMode output_ = PixelMode::Symbols;
  int cellWidth_ = 0, cellHeight_ = 0;
  bool utf8_ = true;
  Framebuffer lastShown_;
  bool active_ = false;
};

// The graphics of a program on the terminal (a MakeTerminalDisplay of
// platform/terminal/terminal.h).
std::unique_ptr<TerminalDisplay> makeTerminalPixelDisplay(std::function<void(const char*, size_t)> typed,
                                                          std::function<void()> overwritten);

}  // namespace platform
