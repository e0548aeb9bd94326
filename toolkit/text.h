#pragma once
// Small text helpers every screen uses: a number right-aligned in a column,
// a text with its letters in upper case.
#include <string>

// The decimal number right-aligned in at least `width` columns; a wider
// number takes the room it needs.
std::string rightAligned(long value, int width);

// The text with each letter a to z in upper case (keys::upperCaseLetter on
// every character); every other character as it is.
std::string upperCaseLetters(std::string text);
