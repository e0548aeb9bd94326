#pragma once
// Where a command's output goes, written as it is made: standard output, a
// device or a pipe written to as it is, or a file put in place whole. Each
// failure ends the command with the output's name and the run-time error's
// message (exit code 3).
#include <optional>
#include <string>
#include <string_view>

#include "datatool/command.h"
#include "platform/files/work_files.h"

namespace datatool {

class OutputFile {
 public:
  static constexpr size_t kPieceBytes = 64 * 1024;

  // "-" is standard output. A name that leads to a device, a FIFO or a pipe
  // (/dev/null, /dev/stdout, a FIFO the user made) is written to as it is,
  // and nothing is made beside it. Any other name is a file: written under
  // a work name of its own beside it (beside the file a link leads to, the
  // link kept), made afresh where no file has that name, and put in its
  // place by finish(), so no file but the one named is ever written or
  // removed, and two outputs at once never share a work file.
  explicit OutputFile(const std::string& path);
  ~OutputFile();  // an unfinished work file is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Kept, and written in pieces of kPieceBytes.
  void write(std::string_view text);
  // Everything written; a file synced and put in place.
  void finish();

 private:
  void writeOut(std::string_view text);

  std::string path_;
  std::optional<platform::FileReplacement> replacement_;
  int handle_ = -1;  // -1 for standard output
  std::string kept_;
};

// Whether a name in the data folder is that of a data file: the databases,
// the players' files and the handicap calculation's scratch file end in
// ".dat" in either case; the colour file is PARVELLA.CNF.
bool isDataFileName(const std::string& name);

// Refuses an output (exit code 2, nothing written) that is the file being
// read, `source`, or a data file of the data folder (a database, a
// player's file, the colour file), by whatever name: another spelling, a
// path, a link or a second link to it. "-" (standard output) and "" (none)
// pass.
void refuseDataFileAsOutput(const Invocation& invocation, const std::string& output, const std::string& source);

}  // namespace datatool
