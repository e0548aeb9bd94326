// parvella-data: the course databases and player files in and out of
// spreadsheets and scripts, and checked.
#include "datatool/command.h"

int main(int argc, char** argv) { return datatool::runDataCommand(argc, argv); }
