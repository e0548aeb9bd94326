/*
 * Registers, checks and carries out the choice of where a PDF goes. The check is separate from the
 * writing so that a command can refuse a bad choice before it does any work. An empty name and "-"
 * both end at standard output.
 */
#include "datatool/printed_output.h"

#include <CLI/CLI.hpp>
#include <map>

#include "datatool/data_files.h"
#include "datatool/output_file.h"
#include "platform/machine/standard_output.h"

namespace datatool {

void addPrintedOutputOptions(CLI::App& subcommand, PrintedOutput& options) {
  subcommand
      .add_option("-o,--output", options.output,
                  "The PDF file (default: standard output, when that is no terminal; - for standard output)")
      ->type_name("FILE.pdf");
  const std::map<std::string, Paper> papers{{"a4", Paper::A4}, {"letter", Paper::Letter}};
  // The typed word becomes the enum value here, in either case: "A4" and "a4" both give Paper::A4.
  subcommand.add_option("--paper", options.paper, "The paper: a4 (the default) or letter")
      ->type_name("a4|letter")
      ->transform(CLI::CheckedTransformer(papers, CLI::ignore_case).description(""));
}

void checkPrintedOutput(const Invocation& invocation, const PrintedOutput& options) {
  // Only an empty name is refused on a terminal; an explicit "-" passes.
  if (options.output.empty() && platform::standardOutputIsTerminal())
    throw CommandFailure{kExitUsage, "standard output is a terminal: name the PDF file with -o FILE.pdf"};
  if (!options.output.empty() && options.output != "-" && !endsWithInAnyCase(options.output, ".pdf"))
    throw CommandFailure{kExitUsage, "--output: the file's name must end in .pdf"};
  refuseDataFileAsOutput(invocation, options.output, "");
}

void writePrinted(const PrintedOutput& options, const std::string& pdf) {
  writeOutputFile(options.output.empty() ? "-" : options.output, pdf);
}

}  // namespace datatool
