#pragma once
#include <vector>
#include <sys/stat.h>
#include <toolkit/window.h>
