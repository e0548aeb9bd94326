#pragma once
// parvella-data site as a call: the data folder's site written into
// `folder` (see site_folder.h for what it replaces and refuses), its pages
// written on `threads` threads; the command takes siteThreads().
#include <string>

#include "datatool/command.h"

namespace datatool {

void writeDataSite(Invocation& invocation, const std::string& folder, unsigned threads);

}  // namespace datatool
