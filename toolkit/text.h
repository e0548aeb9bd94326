#pragma once
// A text with its letters in upper case, as the find compares names, or in
// lower case.
#include <string>

// The text with each letter a to z in upper case (keys::upperCaseLetter on
// every character); every other character as it is.
std::string upperCaseLetters(std::string text);
// The same with each letter A to Z in lower case (keys::lowerCaseLetter).
std::string lowerCaseLetters(std::string text);
