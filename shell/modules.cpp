/*
 * Fills the function tables through which the menu and the database code reach the modules and the
 * maintenance work, without either having to name them.
 */
#include "shell/modules.h"

#include "coursedb/engine.h"
#include "directory/directory.h"
#include "handicap/handicap.h"
#include "maintenance/floppy.h"
#include "maintenance/shrink.h"
#include "maintenance/sort_program.h"
#include "overview/overview.h"
#include "shell/main_state.h"

void registerModules() {
  ModuleEntries& entries = moduleEntries();
  // Both course modules run the same engine and differ only in the profile handed to it.
  entries.overview = [] { runDatabaseModule(overviewProfile()); };
  entries.directory = [] { runDatabaseModule(directoryProfile()); };
  entries.handicap = runHandicapModule;
  DatabaseMaintenance& maintenance = databaseMaintenance();
  maintenance.sort = runSortProgram;
  maintenance.shrink = shrinkDatabase;
  maintenance.backup = floppyTransfer;
}
