#pragma once
#include <fcntl.h>
#include "platform/crt.h"
