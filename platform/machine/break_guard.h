#pragma once
// The Ctrl-Break guard: while it is in force, the interrupt and quit signals
// do nothing (Ctrl-C still reaches the program as the key 3).
namespace platform {
void ignoreBreakSignals();
void restoreBreakSignals();
}  // namespace platform
