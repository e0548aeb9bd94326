#include "platform/window/square_wave.h"

namespace platform {

void SquareWave::fill(int16_t* out, size_t n, int hz) {
  if (hz <= 0 || sampleRate_ <= 0) {
    for (size_t i = 0; i < n; ++i) out[i] = 0;
    phase_ = 0;
    return;
  }
  // phase_ runs over 0 .. sampleRate_-1 and moves by hz a sample: the first
  // half of the period high, the second low.
  for (size_t i = 0; i < n; ++i) {
    out[i] = phase_ * 2 < sampleRate_ ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase_ = (phase_ + hz) % sampleRate_;
  }
}

}  // namespace platform
