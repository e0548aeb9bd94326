// The speaker's square wave: its frequency, and silence.
#include "platform/window/square_wave.h"

#include <vector>

#include "gtest/gtest.h"

namespace {

// How many times the wave changes sign over the samples.
int flips(const std::vector<int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if ((s[i] > 0) != (s[i - 1] > 0)) ++n;
  return n;
}

TEST(SquareWave, OneSecondHoldsTwoFlipsForEachHertzAcrossBuffers) {
  for (int hz : {220, 440, 1000, 3000}) {
    platform::SquareWave wave(44100);
    std::vector<int16_t> second(44100);
    for (size_t at = 0; at < second.size(); at += 441) wave.fill(second.data() + at, 441, hz);
    EXPECT_NEAR(2 * hz, flips(second), 1) << hz;
    for (int16_t v : second) ASSERT_EQ(platform::SquareWave::kAmplitude, v < 0 ? -v : v);
  }
}

TEST(SquareWave, NoToneIsSilence) {
  platform::SquareWave wave(44100);
  std::vector<int16_t> s(1000, 99);
  wave.fill(s.data(), s.size(), 0);
  for (int16_t v : s) ASSERT_EQ(0, v);
}

}  // namespace
