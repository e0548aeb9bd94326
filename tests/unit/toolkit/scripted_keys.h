#pragma once
// Keys for the headless machine written as one list, and running a piece of
// the program until it returns or the keys run out.
#include <vector>

#include "platform/screen/headless.h"

// Types the keys of a script: a character code as it is, 0x100 + a scan
// code as that extended key.
inline void typeScript(platform::HeadlessMachine& m, const std::vector<int>& script) {
  for (int k : script) {
    if (k >= 0x100) m.extended(k - 0x100);
    else m.key(k);
  }
}

// Runs f until it returns or the script runs out; true when it returned.
template <class F>
bool runUntilIdle(F f) {
  try {
    f();
    return true;
  } catch (const platform::ScriptExhausted&) {
    return false;
  }
}
