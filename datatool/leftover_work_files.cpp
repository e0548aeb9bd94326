#include "datatool/leftover_work_files.h"

#include "platform/files/work_files.h"

namespace datatool {
namespace {

// The database whose sort removes this work file ("" for none): its work
// name, or the sort's pages, which either sort removes.
std::string sortThatRemoves(const std::string& name) {
  if (name == "SOWRK.$$$") return "the next sort";
  for (const char* database : {"OVERVIEW.DAT", "COURSE.DAT"})
    if (name == platform::workNameFor(database)) return std::string("the next sort of ") + database;
  return "";
}

}  // namespace

bool isWorkFileName(const std::string& name) {
  return name.ends_with(".$$$") || name == "SCATCH.DAT" || name == "CRATCH.DAT" || name == "sort.dat";
}

std::string leftoverWorkFileProblem(const std::string& name) {
  const std::string sort = sortThatRemoves(name);
  return name + ": a work file left by a program that was stopped (unless one is working in the folder now)" +
         (sort.empty() ? std::string() : "; " + sort + " removes it");
}

}  // namespace datatool
