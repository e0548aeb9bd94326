/*
 * Changes letter case in a copy taken by value, leaving the caller's text as it was.
 */
#include "toolkit/text.h"

#include "platform/screen/keys.h"

std::string upperCaseLetters(std::string text) {
  for (char& c : text) c = keys::upperCaseLetter(c);
  return text;
}

std::string lowerCaseLetters(std::string text) {
  for (char& c : text) c = keys::lowerCaseLetter(c);
  return text;
}
