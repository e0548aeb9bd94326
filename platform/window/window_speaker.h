#pragma once
// The speaker through SDL's audio: a tone sounds as a square wave of its
// frequency until it is switched off. The audio device is opened at the
// first tone and let go once the speaker has been silent for a while, so an
// idle program keeps no audio thread busy; where there is no audio device
// the tones are silent.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/window/square_wave.h"

namespace platform {

class WindowSpeaker {
 public:
  static constexpr int kReleaseAfterMs = 2000;

  WindowSpeaker() = default;
  ~WindowSpeaker();
  WindowSpeaker(const WindowSpeaker&) = delete;
  WindowSpeaker& operator=(const WindowSpeaker&) = delete;

  // A tone of hz now, 0 switches it off; nowMs is the monotonic clock.
  void tone(int hz, int64_t nowMs);
  // The bell: a short tone of its own, unless a tone is sounding.
  void bell(int64_t nowMs);
  static constexpr int kBellHz = 880, kBellMs = 100;
  // Lets the device go when silent long enough; the ms until it is due
  // to (negative: nothing due).
  int idle(int64_t nowMs);
  bool sounding() const { return hz_.load() > 0; }

 private:
  bool open();
  void close();
  static void callback(void* self, Uint8* stream, int len);

  std::atomic<int> hz_{0};
  SDL_AudioDeviceID device_ = 0;
  std::atomic<int> bellSamplesLeft_{0};
  std::unique_ptr<SquareWave> wave_;
  int sampleRate_ = 44100;
  bool unavailable_ = false;  // no audio: never tried again
  bool initialised_ = false;
  int64_t silentSinceMs_ = -1;
};

}  // namespace platform
