#pragma once
#include "platform/files/files.h"
#include "platform/core/cp437.h"
#include "toolkit/window.h"
