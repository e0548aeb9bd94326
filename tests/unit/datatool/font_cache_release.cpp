// After the last test: cairo's and fontconfig's caches given back, which
// otherwise live until the process ends and read as leaks to the leak
// checker of the sanitizer build.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCacheRelease : public testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

[[maybe_unused]] testing::Environment* const kRelease = testing::AddGlobalTestEnvironment(new FontCacheRelease);

}  // namespace
