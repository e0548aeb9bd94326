#include "platform/machine/break_guard.h"

#include <csignal>

namespace platform {

namespace {
// The guard's state: whether it is in force, and the handlers it replaced.
struct BreakGuard {
  bool guarded = false;
  struct sigaction savedInt {};
  struct sigaction savedQuit {};
};
BreakGuard& guard() {
  static BreakGuard g;
  return g;
}
}  // namespace

void ignoreBreakSignals() {
  BreakGuard& g = guard();
  if (g.guarded) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &g.savedInt);
  sigaction(SIGQUIT, &ignore, &g.savedQuit);
  g.guarded = true;
}

void restoreBreakSignals() {
  BreakGuard& g = guard();
  if (!g.guarded) return;
  sigaction(SIGINT, &g.savedInt, nullptr);
  sigaction(SIGQUIT, &g.savedQuit, nullptr);
  g.guarded = false;
}

}  // namespace platform
