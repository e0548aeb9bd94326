#pragma once
// A headless machine, a fresh window stack and a scratch working directory
// for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/screen/crt.h"
#include "platform/screen/headless.h"
#include "tests/support/temp_folder.h"
#include "toolkit/windows.h"

class HeadlessTest : public ::testing::Test {
 protected:
  explicit HeadlessTest(platform::ColorCapability display = platform::ColorCapability::Color) : m(display) {}

  void SetUp() override { initWindowStack(); }

  // The characters of a screen row from a 1-based column, as text.
  std::string at(int column, int row, int length) const { return m.text(column, row, length); }
  uint8_t attr(int column, int row) const { return m.attrAt(column, row); }

  platform::HeadlessMachine m;
  testsupport::WorkingFolder work_{"parvella-test"};
  std::filesystem::path dir_ = work_.path();
};
