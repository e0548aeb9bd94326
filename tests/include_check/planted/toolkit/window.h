#pragma once
#include <vector>

#include "platform/files/files.h"
#include "coursedb/engine.h"
#include <SDL_keyboard.h>
