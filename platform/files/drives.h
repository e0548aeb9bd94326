#pragma once
// Drive letters. The default drive (letter 0 or a blank) is the working
// directory. A letter A..Z, in either case, is the folder that the
// environment variable PARVELLA_DRIVE_<letter> (upper case) names, as
// "FOLDER" or "FOLDER:CAPACITY", the capacity in bytes with an optional K, M
// or G (1024-based). A or B with no such variable is the first or the second
// removable medium mounted for the user (the folders in /media/$USER and
// /run/media/$USER, by their names in byte order); any other letter with no
// variable, and A or B with no such medium, is a drive that holds no files. A drive with a capacity has that capacity
// less the bytes of the files in its folder free (a diskette of that size); one without has the free bytes of the file
// system that holds its folder. Calls return 0 or an errno value and never throw: ENODEV for a letter that names no
// folder (run-time error 152, "Drive not ready"), EROFS for a folder that cannot be written (150, "Disk is write
// protected"), EINVAL for a character that is no drive. `Drives` reads the environment at every call; `DriveTable` is
// its twin, mapped in code.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DriveMapping {
  std::string folder;
  std::optional<uint64_t> capacity;  // none: the file system's free space
  bool readOnly = false;             // refused as EROFS even where the folder could be written
};

class Drives {
 public:
  // The folders in which removable media are mounted for the user.
  Drives();
  // Media mounted elsewhere: the folders in these roots.
  explicit Drives(std::vector<std::string> mediaRoots);
  virtual ~Drives() = default;
  // What stands for the drive: 0 and its mapping, ENODEV when it has none,
  // EINVAL for a character that is no drive.
  virtual int mapping(char drive, DriveMapping& m);

  // The drive's folder ("." for the default drive).
  int folder(char drive, std::string& folder);
  // Free bytes on the drive (0 when its files fill its capacity or more).
  int freeSpace(char drive, uint64_t& bytes);
  // 0 when files can be created in the drive's folder.
  int checkWritable(char drive);
  // Where a file name stands: "A:NAME" is NAME in drive A's folder, a name
  // with no drive stays as it is (the working directory).
  int path(const std::string& name, std::string& path);

  // The removable media mounted now: every folder (or link to one) in the
  // roots, ordered by its name, the first root first among equal names.
  std::vector<std::string> removableMedia() const;

 private:
  std::vector<std::string> mediaRoots_;
};

// Drives mapped by the test that uses them; every other letter holds no
// files (no removable medium stands for A or B). The default drive is the working directory unless it is mapped too
// (as 0 or a blank).
class DriveTable : public Drives {
 public:
  DriveTable() : Drives(std::vector<std::string>{}) {}
  void map(char drive, DriveMapping m);
  int mapping(char drive, DriveMapping& m) override;

 private:
  std::map<char, DriveMapping> table_;
};

// A letter A..Z in either case: what may name a drive.
bool isDriveLetter(char c);

// "FOLDER[:CAPACITY]" as the variables give it. Split at the last colon
// when a byte count follows it; otherwise the whole text is the folder.
DriveMapping parseDriveMapping(const std::string& text);

}  // namespace platform
