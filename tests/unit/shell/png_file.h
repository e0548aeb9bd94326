#pragma once
// A graphics picture written as a PNG file in its 16 PC colours, so a test
// can leave it in the build tree to be looked at.
#include <string>

#include "platform/machine/framebuffer.h"

// Writes picture to path; false when the file cannot be written.
bool writePng(const platform::Framebuffer& picture, const std::string& path);
