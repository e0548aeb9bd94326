#include "beside.h"
#include "platform/terminal/curses_console.h"
#include "tests/helper.h"
#include "handicap/state.h"
