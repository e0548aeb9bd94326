// The key decoder on any bytes a terminal may send, with silences anywhere
// between them. Whatever comes, the program sees well-formed key codes: a
// character, or 0 and then at once a scan code; pasted texts of printable
// characters; never more than the buffer's keys waiting; after a silence
// nothing is left half-read.
#include "platform/screen/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

void takeKeys(platform::KeyDecoder& decoder, bool takePastes) {
  FUZZ_CHECK(decoder.waiting() <= platform::KeyDecoder::kMaxWaiting);
  while (decoder.hasKey()) {
    if (std::optional<std::string> pasted = takePastes ? decoder.takePaste() : std::nullopt) {
      for (char c : *pasted) FUZZ_CHECK(static_cast<uint8_t>(c) >= 32);
      continue;
    }
    const int key = decoder.take();
    if (key < 0) {
      FUZZ_CHECK(!decoder.hasKey());  // only a paste was left, and it is dropped
      break;
    }
    FUZZ_CHECK(key >= 0 && key <= 255);
    if (key == 0) {
      FUZZ_CHECK(decoder.hasKey());
      const int scanCode = decoder.take();
      FUZZ_CHECK(scanCode > 0 && scanCode <= 255);
    }
  }
  FUZZ_CHECK(decoder.take() == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t setting = in.byte();
  platform::KeyDecoder decoder(setting & 1);
  // A silence after every n-th byte (none when 0), and the keys read after
  // every m-th: the program reads keys only when it gets round to it.
  const int silenceEvery = (setting >> 1) & 7;
  const int readEvery = setting >> 4;
  const std::string bytes = in.rest();
  for (size_t i = 0; i < bytes.size(); ++i) {
    decoder.feed(static_cast<uint8_t>(bytes[i]));
    if (silenceEvery && (i + 1) % silenceEvery == 0) decoder.timeout();
    if (readEvery == 0 || (i + 1) % readEvery == 0) takeKeys(decoder, setting & 0x80);
  }
  decoder.timeout();
  FUZZ_CHECK(!decoder.pending());
  takeKeys(decoder, true);
  return 0;
}
