/*
 * Writes the default colour file before loadDefaults reads it, so no dialog takes a test's keys,
 * and treats a used-up key script as the normal end of the main loop.
 */
#include "main_program_fixture.h"

#include <fstream>

#include "shell/main_state.h"
#include "shell/recovery.h"

void MainProgramTest::SetUp() {
  HeadlessTest::SetUp();
  moduleEntries() = ModuleEntries{};
  std::ofstream("PARVELLA.CNF", std::ios::binary)
      << "Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n";
  loadDefaults();
}

void MainProgramTest::TearDown() {
  moduleEntries() = ModuleEntries{};
  HeadlessTest::TearDown();
}

void MainProgramTest::runUntilIdle() {
  try {
    runUnderRecovery();
  } catch (const platform::ScriptExhausted&) {
  }
}
