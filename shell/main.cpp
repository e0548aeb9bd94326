#include "platform/terminal.h"
#include "shell/main_state.h"
#include "shell/modules.h"

int main() {
  registerModules();
  return platform::runOnTerminal(parvellaMain);
}
