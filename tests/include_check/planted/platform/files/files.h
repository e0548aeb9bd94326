#pragma once
#include <fcntl.h>
#include "platform/screen/crt.h"
