// The window's speaker: silent, and no error, where there is no audio
// device; where there is one it is let go once the tones have stopped.
#include "platform/window/window_speaker.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WindowSpeaker, WithoutAnAudioDeviceTonesAreSilentAndNoError) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::WindowSpeaker speaker;
  EXPECT_NO_THROW(speaker.tone(220, 0));
  EXPECT_TRUE(speaker.sounding());
  speaker.bell(10);
  speaker.tone(0, 200);
  EXPECT_FALSE(speaker.sounding());
  EXPECT_EQ(-1, speaker.idle(5000));  // nothing was opened, nothing to let go
  unsetenv("SDL_AUDIODRIVER");
}

TEST(WindowSpeaker, TheDeviceIsLetGoAfterTheSilenceAndOpenedAgainForTheNextTone) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::WindowSpeaker speaker;
  speaker.tone(440, 0);
  EXPECT_EQ(-1, speaker.idle(100));  // sounding: kept
  speaker.tone(0, 200);
  EXPECT_EQ(platform::WindowSpeaker::kReleaseAfterMs - 100, speaker.idle(300));
  EXPECT_EQ(-1, speaker.idle(200 + platform::WindowSpeaker::kReleaseAfterMs));  // let go
  speaker.tone(880, 5000);
  speaker.tone(0, 5200);
  EXPECT_EQ(platform::WindowSpeaker::kReleaseAfterMs, speaker.idle(5200));  // opened again
  unsetenv("SDL_AUDIODRIVER");
}

// SDL's disk driver writes what the device plays to a file: the tone is
// there as a square wave of its frequency, silence after it.
TEST(WindowSpeaker, AToneSoundsAsASquareWaveOfItsFrequency) {
  testsupport::TempFolder dir;
  const std::string file = dir.path() + "/sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    platform::WindowSpeaker speaker;
    speaker.tone(440, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    speaker.tone(0, 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), 44100u / 10);
  // Over the sounding part: two sign changes a period, all at full swing.
  size_t end = 0, flips = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    end = i;
    if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i - 1] != 0) ++flips;
  }
  ASSERT_GT(end, 0u);
  const double seconds = static_cast<double>(end) / 44100;
  EXPECT_NEAR(2 * 440 * seconds, static_cast<double>(flips), 4.0) << seconds << " s";
  EXPECT_EQ(0, samples.back());  // silence once the tone is off
}

}  // namespace
