#pragma once
// A headless machine, a fresh window stack and a scratch working directory
// for every test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/crt.h"
#include "platform/headless.h"
#include "toolkit/windows.h"

class HeadlessTest : public ::testing::Test {
 protected:
  explicit HeadlessTest(platform::ColorCapability display = platform::ColorCapability::Color) : m(display) {}

  void SetUp() override {
    initWindowStack();
    old_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/parvella-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  // The characters of a screen row from a 1-based column, as text.
  std::string at(int column, int row, int length) const { return m.text(column, row, length); }
  uint8_t attr(int column, int row) const { return m.attrAt(column, row); }

  platform::HeadlessMachine m;
  std::filesystem::path old_, dir_;
};

// The main program started with the colour file of the defaults (so no
// colour dialog runs first) and no modules behind its entries.
class MainProgramTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the main loop under recovery until the key script runs out.
  void runUntilIdle();
};
