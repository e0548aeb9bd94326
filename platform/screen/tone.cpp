/*
 * Turns the sound on, waits, and turns it off before returning.
 */
#include "platform/screen/tone.h"

#include "platform/screen/crt.h"

namespace platform {

void warningTone() {
  crt::sound(220);
  crt::delay(200);
  crt::noSound();
}

}  // namespace platform
