/*
 * Starts graphics without a size, which comes with each picture shown.
 */
#include "platform/window/window_display.h"

namespace platform {

void WindowDisplay::begin(int width, int height) {
  (void)width;
  (void)height;
  screen_.beginPicture();
}

}  // namespace platform
