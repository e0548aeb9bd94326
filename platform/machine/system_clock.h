#pragma once
// The machine's clock: the local date and time, and a monotonic millisecond
// count for delays and deadlines. The real machine installs it; code that
// times a wait on the terminal without a machine (asking the terminal what it
// shows) reads one of its own.
#include "platform/screen/console.h"

namespace platform {

class SystemClock final : public Clock {
 public:
  DateTime now() override;
  int64_t monotonicMs() override;
};

}  // namespace platform
