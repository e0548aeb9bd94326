#pragma once
#include "headless_fixture.h"

// The main program started with the colour file of the defaults (so no
// colour dialog runs first) and no modules behind its entries.
class MainProgramTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the main loop under recovery until the key script runs out.
  void runUntilIdle();
};
