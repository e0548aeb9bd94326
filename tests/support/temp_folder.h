#pragma once
// A fresh folder for a test, removed with everything in it at the end, and
// the same folder made the working directory for a test's lifetime: the one
// scratch folder of the unit and end-to-end tests.
#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  // Made under the system's temporary folder with a name no other folder
  // holds, beginning with the prefix.
  explicit TempFolder(const std::string& prefix = "parvella-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }

  // A file in the folder written, read back (empty when missing) or looked for.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Everything in the folder removed, the folder kept.
  void empty() const;

 private:
  std::string path_;
};

// A fresh folder made the working directory; the one before is the working
// directory again when this ends, before the folder is removed.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& prefix = "parvella-test");
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const TempFolder& folder() const { return folder_; }
  std::filesystem::path path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::filesystem::path previous_;
};

}  // namespace testsupport
