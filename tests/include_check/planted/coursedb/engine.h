#pragma once
#include "toolkit/window.h"
# include "handicap/state.h"
