#pragma once
// The work files the programs make in the data folder while a task runs,
// and remove at its end: one there when no program is working in the
// folder is a leftover of a program that was stopped (killed, the machine
// down).
#include <string>

namespace datatool {

// Every name ending in ".$$$" (PARVELLA.$$$ of the colours, OVERVIEW.$$$
// and COURSE.$$$ of a sort or an import, SOWRK.$$$ of the sort's pages, a
// player's NAME.$$$, the unique work names such as OVERVIEW.a1B2c3.$$$),
// Shrink's SCATCH.DAT and CRATCH.DAT, and the handicap calculation's
// sort.dat.
bool isWorkFileName(const std::string& name);
// The line that check gives for one: what it is, and what removes it.
std::string leftoverWorkFileProblem(const std::string& name);

}  // namespace datatool
