#pragma once
// Small text helpers every screen uses: a number right-aligned in a column,
// the upper case of a letter or a text.
#include <string>

// The decimal number right-aligned in at least `width` columns; a wider
// number takes the room it needs.
std::string rightAligned(long value, int width);

// The letters a to z in upper case; every other character or key code as
// it is.
int upperCase(int c);
std::string upperCase(std::string text);
