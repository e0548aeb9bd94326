#include "platform/terminal.h"
#include "shell/main_state.h"
#include "shell/modules.h"
#include "toolkit/viewer.h"

int main() {
  registerModules();
  useInstalledDataFolders();
  return platform::runOnTerminal({.program = parvellaMain, .graphics = true});
}
