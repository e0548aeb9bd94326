#pragma once
#include "platform/files.h"
#include "toolkit/window.h"
