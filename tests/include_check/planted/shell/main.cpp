#include "beside.h"
#include "platform/curses_console.h"
#include "tests/helper.h"
#include "handicap/state.h"
