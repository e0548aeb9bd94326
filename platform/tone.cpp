/*
 * Sounds the speaker and blocks the caller until the tone ends.
 */
#include "platform/tone.h"

#include "platform/crt.h"

namespace platform {

void warningTone() {
  crt::sound(220);
  crt::delay(200);
  crt::noSound();
}

}  // namespace platform
