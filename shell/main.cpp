#include "platform/terminal.h"
#include "shell/main_state.h"

int main() { return platform::runOnTerminal(parvellaMain); }
