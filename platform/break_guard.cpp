/*
 * Switches the interrupt and quit signals off for the whole process and later puts back the
 * actions saved beforehand.
 */
#include "platform/break_guard.h"

#include <csignal>

namespace platform {

namespace {
struct sigaction savedInt, savedQuit;
bool guarded = false;
}  // namespace

void ignoreBreakSignals() {
  // A second save would record "ignore" as the action to restore.
  if (guarded) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &savedInt);
  sigaction(SIGQUIT, &ignore, &savedQuit);
  guarded = true;
}

void restoreBreakSignals() {
  if (!guarded) return;
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGQUIT, &savedQuit, nullptr);
  guarded = false;
}

}  // namespace platform
