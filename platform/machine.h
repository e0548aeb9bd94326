#pragma once
// The machine the program runs on: the video page and the services below it.
// Exactly one is in use at a time; the program entry installs the real one,
// tests a headless one.
#include "platform/console.h"
#include "platform/video_page.h"

namespace graph {
class Display;
struct Framebuffer;
}  // namespace graph

namespace platform {

struct Machine {
  VideoPage page;
  Console* console = nullptr;
  Clock* clock = nullptr;
  graph::Display* graphics = nullptr;
  // While graphics are active the display shows this picture, not the page.
  const graph::Framebuffer* picture = nullptr;
};

Machine& machine();
// Makes console and clock the machine's services, with a fresh page in the
// given mode and the text-screen library reset to its start values.
void installMachine(Console* console, Clock* clock, uint8_t mode = 3);

}  // namespace platform
