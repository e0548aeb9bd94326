/*
 * Plays tones and the bell from a callback that SDL runs on its audio thread. The program's side
 * sets hz_ and bellSamplesLeft_, which are atomic because the callback reads them at the same
 * time. tone and bell open the device when needed; idle must be called now and then to close it
 * after the silence that silentSinceMs_ measures.
 */
#include "platform/window/window_speaker.h"

#include <algorithm>

namespace platform {

WindowSpeaker::~WindowSpeaker() {
  // Closing stops the callback, which uses wave_, before the members are destroyed.
  close();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowSpeaker::callback(void* self, Uint8* stream, int len) {
  auto* speaker = static_cast<WindowSpeaker*>(self);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const size_t n = static_cast<size_t>(len) / sizeof(int16_t);
  const int hz = speaker->hz_.load();
  const int bellLeft = speaker->bellSamplesLeft_.load();
  if (hz == 0 && bellLeft > 0) {
    // A bell of 4410 samples fills eight buffers of 512; the ninth takes the last 314 and 198 of
    // silence.
    const size_t ring = std::min(n, static_cast<size_t>(bellLeft));
    speaker->wave_->fill(samples, ring, kBellHz);
    speaker->wave_->fill(samples + ring, n - ring, 0);
    speaker->bellSamplesLeft_.store(bellLeft - static_cast<int>(ring));
    return;
  }
  speaker->wave_->fill(samples, n, hz);
}

bool WindowSpeaker::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (!initialised_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      unavailable_ = true;
      return false;
    }
    initialised_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &WindowSpeaker::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // Made before the device starts, as the callback uses it unchecked. With no changes allowed in
  // the open call, SDL converts to the wanted rate itself.
  wave_ = std::make_unique<SquareWave>(want.freq);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  sampleRate_ = want.freq;
  if (device_ == 0) {
    unavailable_ = true;
    return false;
  }
  // SDL opens a device paused.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowSpeaker::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void WindowSpeaker::tone(int hz, int64_t nowMs) {
  hz_.store(hz > 0 ? hz : 0);
  if (hz > 0) {
    silentSinceMs_ = -1;
    // Without a device the tone is simply silent, so the result is not looked at.
    open();
  } else if (device_ != 0 && silentSinceMs_ < 0) {
    silentSinceMs_ = nowMs;
  }
}

void WindowSpeaker::bell(int64_t nowMs) {
  if (!open()) return;
  bellSamplesLeft_.store(sampleRate_ * kBellMs / 1000);
  // Silence counts from the bell's end: a bell at 1000 ms lets the device go from 3100 ms on.
  if (hz_.load() == 0) silentSinceMs_ = nowMs + kBellMs;
}

int WindowSpeaker::idle(int64_t nowMs) {
  if (device_ == 0 || silentSinceMs_ < 0) return -1;
  const int64_t left = silentSinceMs_ + kReleaseAfterMs - nowMs;
  if (left > 0) return static_cast<int>(left);
  close();
  silentSinceMs_ = -1;
  return -1;
}

}  // namespace platform
