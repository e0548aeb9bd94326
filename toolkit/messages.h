#pragma once
// The message windows and yes/no questions of every screen. A message window
// has the screen's message colours (messageFrame on messageBackground); the
// questions read whole keys (an extended key is one key) without the field
// editor's key reader, so Ctrl-C has no special meaning in them. askYesNo
// (windows.h) is the question that echoes the answer and rings the bell for
// a wrong key.
#include <string_view>

#include "toolkit/windows.h"

// Opens a window of this rectangle in the screen's message colours.
void openMessageWindow(int left, int top, int right, int bottom);

// The question before leaving a menu screen, " Are you sure you want to
// exit? (Y/N) " in a message window at (15, 8, 65, 11), answered by askYesNo;
// the window is closed again. True when the user confirms.
bool confirmExit();

// Rings the bell, shows text in a window of this rectangle and colours for
// one second, and closes it.
void showTimedMessage(const WindowRect& rect, int frameColor, int background, std::string_view text);
// The same in a message window at (20, 10, 60, 13).
void showTimedMessage(std::string_view text);

// Rings the bell and says in a message window at (10, 9, 70, 13) that the
// named file is open in another copy of the program, until a key is
// pressed; the window is closed again.
void showFileOpenElsewhere(std::string_view fileName);

// Reads keys until one is Y or N, in either case; other keys are ignored
// without a sound; nothing is echoed. True for Y.
bool readYesOrNoQuietly();
// Reads keys until one is Y or N, in either case; every other key rings the
// bell; nothing is echoed. True for Y.
bool readYesOrNoWithBell();
// Reads one key and echoes it in upper case (an extended key shows
// nothing). True when it is Y or y; every other key is a no.
bool readOneKeyEchoedIsYes();
// Reads keys until one, in upper case, is among choices (upper-case
// letters); other keys are ignored without a sound; nothing is echoed.
// Returns that letter in upper case.
char readChoiceQuietly(std::string_view choices);
