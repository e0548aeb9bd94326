#pragma once
#include <vector>

#include "platform/files.h"
#include "coursedb/engine.h"
