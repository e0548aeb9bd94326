#pragma once
// Where a printed page (a PDF) goes: the file -o names, else standard
// output when that is no terminal; on a terminal the command asks for -o
// rather than write into the data folder unasked or put a PDF's bytes on
// the screen.
#include <string>

#include "datatool/command.h"
#include "datatool/pdf_page.h"

namespace CLI {
class App;
}

namespace datatool {

struct PrintedOutput {
  std::string output;  // -o; empty: standard output
  Paper paper = Paper::A4;
};

// -o/--output and --paper on the subcommand.
void addPrintedOutputOptions(CLI::App& subcommand, PrintedOutput& options);
// Refuses, before anything is read (exit code 2): an output that is a data
// file, a name that does not end in ".pdf", or none while standard output
// is a terminal.
void checkPrintedOutput(const Invocation& invocation, const PrintedOutput& options);
// The document into its output.
void writePrinted(const PrintedOutput& options, const std::string& pdf);

}  // namespace datatool
