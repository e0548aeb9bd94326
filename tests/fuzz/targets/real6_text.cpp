// The 6-byte real: any text a rate field may be given, and any six bytes a
// record may hold. A number read or stored comes back unchanged through the
// double the program computes with, and every value can be shown.
#include <cmath>
#include <cstring>

#include "formats/real6.h"
#include "fuzz/fuzz_support.h"

namespace {

void checkRoundTrip(const Real6& r) {
  const double d = r.toDouble();
  FUZZ_CHECK(std::isfinite(d));
  FUZZ_CHECK(Real6::fromDouble(d) == r);
  const std::string shown = formatFixed2(r, 10);
  FUZZ_CHECK(shown.size() >= 10);
  FUZZ_CHECK(shown.find('.') == shown.size() - 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  if (in.byte() & 1) {
    Real6 stored;
    const std::string bytes = in.take(sizeof stored.bytes);
    std::memcpy(stored.bytes, bytes.data(), bytes.size());
    checkRoundTrip(stored);
    return 0;
  }
  const std::string text = in.rest();
  std::optional<Real6> parsed = Real6::parse(text);
  if (parsed) checkRoundTrip(*parsed);
  return 0;
}
