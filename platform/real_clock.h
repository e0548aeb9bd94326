#pragma once
// The machine's clock: the local date and time, and a monotonic millisecond
// count for delays and deadlines.
#include "platform/console.h"

namespace platform {

class RealClock final : public Clock {
 public:
  DateTime now() override;
  int64_t monotonicMs() override;
};

}  // namespace platform
