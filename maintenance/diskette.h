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
// The diskette file is written under a work name beside it ("A:OVERVIEW.$$$")
// and put in its place only when whole, so that a copy that fails leaves the
// diskette's old file, or none, never a part of a new one.
std::string disketteWorkFileName(char drive);
// Creates the work file empty, or empties it, in `file`: 152 when the drive
// names no folder, 150 when its folder cannot be written, 5 when the
// diskette file would be the database file itself (nothing is written then).
void createDisketteFile(platform::RecordFile& file, char drive, platform::Where w = platform::Where::current());
// Syncs and closes the work file in `file` and puts it in place of the
// diskette file in one step.
void finishDisketteFile(platform::RecordFile& file, char drive, platform::Where w = platform::Where::current());
// Removes the work file where it can; never raises.
void dropDisketteWorkFile(char drive);
// The bytes of the diskette file already on the drive, 0 where there is
// none or it cannot be seen: space that is free again once the new file
// takes its place.
uint64_t disketteFileBytes(char drive);
// Opens the diskette file for reading in `file`.
void openDisketteFile(platform::RecordFile& file, char drive, platform::Where w = platform::Where::current());
// Free bytes on the drive; its run-time error when it cannot tell.
uint64_t disketteFreeSpace(char drive, platform::Where w = platform::Where::current());
