#pragma once
// The warning tone: 220 Hz for 200 ms through the text-screen library's
// speaker, distinct from the bell. A field sounds it for a key it refuses,
// a sort program when its database cannot be opened.
namespace platform {
void warningTone();
}  // namespace platform
