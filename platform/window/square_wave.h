#pragma once
// The PC speaker's sound: a square wave of the tone's frequency, or
// silence, as signed 16-bit samples. The wave keeps its phase from one
// buffer to the next, so a long tone has no clicks in it.
#include <cstddef>
#include <cstdint>

namespace platform {

class SquareWave {
 public:
  static constexpr int16_t kAmplitude = 6000;

  explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}
  // Fills n samples with the wave of hz (0: silence).
  void fill(int16_t* out, size_t n, int hz);

 private:
  int sampleRate_;
  // Where the wave is within its period, in periods times the sample rate.
  long phase_ = 0;
};

}  // namespace platform
