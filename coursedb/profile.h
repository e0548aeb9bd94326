#pragma once
// What the record-file engine needs to know of one course database: its
// file, its texts, and the operations that know its record layout.
#include <span>
#include <string>
#include <vector>

struct DatabaseProfile {
  std::string fileName;  // in the working directory, e.g. "OVERVIEW.DAT"
  int recordSize = 0;
  // The key: a counted text of this capacity at this offset of the record.
  int keyOffset = 0;
  int keyCapacity = 50;
  std::string title;  // the module's title panel and the form's title line
  std::string helpFile;
  int menuHelpLine = 1;      // where F1 opens the help file from the module menu
  int browserHelpLine = 29;  // and from the record browser
  std::string findPrompt;
  // Offsets of the counted texts that Delete sets to " ", which make the
  // deleted test (formats/deletion.h).
  std::span<const int> deletionTexts;
  void (*resetNumbers)() = nullptr;  // every number of currentRecord to 0
  // The form on currentRecord.
  void (*drawForm)() = nullptr;
  void (*paintInputAreas)() = nullptr;
  void (*showRecord)() = nullptr;
  void (*editRecord)(int recordNumber) = nullptr;  // until Esc; the caller writes the record
  // The sort program's name without extension; the program file is NAME.EXE,
  // NAME.exe, NAME or the name in lower case, in the working directory or
  // else beside this program (maintenance/sort_program.cpp).
  std::string sortProgram;
  std::string scratchFile;  // of Shrink
  std::string backupName;   // on a diskette, after the drive letter and ":"
};
