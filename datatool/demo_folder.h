#pragma once
// The demo folder written to disk: OVERVIEW.DAT, COURSE.DAT, PARVELLA.CNF
// and the players' files, each in the bytes the program writes.
#include <string>

namespace datatool {

enum class DemoOutcome { Written, NotEmpty };

// Makes the folder when it is missing and fills it; a folder that holds
// anything is left as it is (NotEmpty). A failing file call is raised as
// its run-time error, with the files written so far removed again.
DemoOutcome writeDemoFolder(const std::string& folder);

}  // namespace datatool
