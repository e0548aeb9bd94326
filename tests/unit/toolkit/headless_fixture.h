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
