#include "toolkit/text.h"

#include "platform/keys.h"

std::string upperCaseLetters(std::string text) {
  for (char& c : text) c = static_cast<char>(keys::upperCaseLetter(static_cast<uint8_t>(c)));
  return text;
}
