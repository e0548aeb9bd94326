#include "toolkit/text.h"

#include <cstdio>

#include "platform/keys.h"

std::string rightAligned(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}

std::string upperCaseLetters(std::string text) {
  for (char& c : text) c = static_cast<char>(keys::upperCaseLetter(static_cast<uint8_t>(c)));
  return text;
}
