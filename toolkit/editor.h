#pragma once
// The one-line field editor, the integer and real fields on top of it, the
// key reader, the rejection tone and the halt bound to Ctrl-C.
#include <bitset>
#include <cstdint>
#include <string>

#include "formats/real6.h"
#include "platform/screen/keys.h"

using CharacterSet = std::bitset<256>;
using KeySet = std::bitset<256>;

const CharacterSet& allowedCharacters();  // 32 (blank) to 122 (z)
const KeySet& fieldTerminators();         // Tab, Enter, Esc, Up, Down
// The keys that end a field on the active screen: fieldTerminators(), and
// Ctrl-Q too where the screen asks for it.
const KeySet& screenFieldTerminators();

// Waits for one key and gives its code, letters in upper case; an extended
// key counts by its scan code alone, so F1 (scan code 59) and ';' give the
// same code. For command prompts that take single keys; Ctrl-C has no
// special meaning here.
int readCommandKey();
// Edits text in place at (column, row) of the current text window; lastKey
// is the key that ended the field, letters in upper case.
void editLine(std::string& text, int maxLength, int column, int row, const CharacterSet& allowed,
              const KeySet& terminators, KeyCode& lastKey);
// Writes the message on the bottom row and ends the program run (exit code
// 0) by throwing platform::Halt.
[[noreturn]] void fatalStop(const std::string& message);
// Field length and ending keys: the active screen's (5, 4 or 3 characters).
// lastKey, when given, receives the key that ended the last entry.
void readIntegerField(int16_t& value, int column, int row, bool& upPressed, bool& escPressed,
                      KeyCode* lastKey = nullptr);
void readRealField(Real6& value, int column, int row, bool& upPressed, bool& escPressed, KeyCode* lastKey = nullptr);
