#pragma once
// The copy of the module's database on a diskette: the file named by the
// drive letter, ":" and the database file's name, in the folder the drive
// letter stands for. A letter that names no folder (or a character that is
// no letter) is a drive that holds no files.
#include <cstdint>
#include <string>

#include "platform/files.h"

// "A:OVERVIEW.DAT" for drive A and the overview database.
std::string disketteFileName(char drive);
// True when the drive holds the diskette file. The database file itself,
// reached through a drive mapped onto its folder, is no diskette file.
bool disketteFileExists(char drive);
// Creates the diskette file empty, or empties it, in `file`: 152 when the
// drive names no folder, 150 when its folder cannot be written, 5 when the
// file would be the database file itself (nothing is written then).
void createDisketteFile(platform::RecordFile& file, char drive, platform::Where w = platform::Where::current());
// Opens the diskette file for reading in `file`.
void openDisketteFile(platform::RecordFile& file, char drive, platform::Where w = platform::Where::current());
// Free bytes on the drive; its run-time error when it cannot tell.
uint64_t disketteFreeSpace(char drive, platform::Where w = platform::Where::current());
