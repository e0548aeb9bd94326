#pragma once
// The handicap module on the headless machine: a scratch directory with the
// colour file of the module defaults, player files written from rounds, the
// player identified as the module does it, and its operations run until
// they return or the key script runs out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "handicap/handicap.h"
#include "handicap/state.h"
#include "headless_fixture.h"
#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "scripted_keys.h"
#include "toolkit/frame.h"
#include "toolkit/screen.h"

inline ScoreRecord scoreRound(const std::string& date, int score, int rating) {
  return scoreRecordOf(date, score, rating);
}

// The bytes of a player file: a new file with these rounds in slots 1.. and
// this header.
inline std::string playerFile(const std::vector<ScoreRecord>& rounds, RingHeader header) {
  auto bytes = newPlayerFileBytes();
  for (size_t i = 0; i < rounds.size(); ++i) std::memcpy(bytes.data() + 15 * (i + 1), &rounds[i], 15);
  PlayerHeader h{};
  std::memcpy(&h, bytes.data() + 21 * 15, 15);
  h = encodeHeader(h, header);
  std::memcpy(bytes.data() + 21 * 15, &h, 15);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Rounds stored in order from slot 1, the header of a ring not yet wrapped.
inline std::string playerFileOf(const std::vector<ScoreRecord>& rounds) {
  const int16_t next = static_cast<int16_t>(rounds.size() + 1);
  return playerFile(rounds, RingHeader{static_cast<int16_t>(next > 20 ? 1 : next), std::min<int16_t>(next, 20), next});
}

inline std::string slotBytes(const std::string& file, int slot) {
  return file.substr(15 * static_cast<size_t>(slot), 15);
}
inline std::string recordBytes(const ScoreRecord& r) { return std::string(reinterpret_cast<const char*>(&r), 15); }
inline RingHeader headerOf(const std::string& file) {
  PlayerHeader h;
  std::memcpy(&h, file.data() + 21 * 15, 15);
  return RingHeader{h.nextSlot.get(), h.nextRound20.get(), h.nextRound21.get()};
}

// What another copy of the program meets when it locks the player's file:
// 0 when it gets the lock, else the run-time error's code.
inline int lockCodeOf(const std::string& file) {
  platform::RecordFile other(15);
  other.assign(file);
  other.reset();
  try {
    other.lock();
  } catch (const platform::RunTimeError& e) {
    return e.code;
  }
  return 0;
}

namespace hkeys {
constexpr int kF1 = 0x100 + 59, kF2 = 0x100 + 60, kF3 = 0x100 + 61, kF4 = 0x100 + 62, kUp = 0x100 + 72,
              kDown = 0x100 + 80;
constexpr int kTab = 9, kEnter = 13, kEsc = 27, kCtrlQ = 17, kCtrlC = 3;
}  // namespace hkeys

class HandicapTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    saved_ = activeScreen();
    std::string cnf = "Handicap For: SOMEONE\r\n";
    for (int v : {15, 1, 15, 11, 4, 15, 1, 0, 7, 4, 11, 15, 2, 1}) cnf += std::to_string(v) + "\r\n";
    writeBytes("PARVELLA.CNF", cnf);
  }
  void TearDown() override {
    closePlayerFile();
    handicapState() = HandicapModuleState{};
    setActiveScreen(saved_);
    HeadlessTest::TearDown();
  }

  void type(const std::vector<int>& script) { typeScript(m, script); }

  // The player of this name identified (the name typed, Enter) and the
  // module's menu screen drawn, as the operations find it.
  void startAs(const std::string& name) {
    m.keys(name);
    m.key(hkeys::kEnter);
    ASSERT_TRUE(runUntilIdle(identifyPlayer)) << "the player's file exists";
    drawScreenFrame();
    drawMenuEntries(handicapState().menuTable, 3);
  }

  ScreenContext saved_;
};
