#include "toolkit/text.h"

#include <cstdio>

std::string rightAligned(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}

int upperCase(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(upperCase(static_cast<unsigned char>(c)));
  return text;
}
