// The installed programs' command line: --help and --version answer and
// end, anything else is refused with the usage line, and neither starts the
// program's own work.
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

struct Program {
  const char* installed;  // the name it is run by
  const char* name;       // the name it gives itself
};
const Program kPrograms[] = {
    {"parvella", "parvella"}, {"parvosrt", "parvosrt"}, {"parvdsrt", "parvdsrt"},
    {"PARVOSRT", "parvosrt"}, {"PARVDSRT", "parvdsrt"},
};

bool isParvella(const Program& p) { return p.name == std::string("parvella"); }

// parvella takes its data folder; the sort programs take no option.
std::string usage(const Program& p) {
  return std::string("Usage: ") + p.name + (isParvella(p) ? " [--data DIR] [--window]" : "") +
         " [--help | --version]\n";
}
// An option's line of --help, its text in the column after the longest option.
std::string optionLine(const Program& p, const std::string& option, const std::string& text) {
  const size_t width = isParvella(p) ? 10 : 9;
  return "\n  " + option + std::string(width + 2 - option.size(), ' ') + text + "\n";
}

class CommandLineTest : public testing::TestWithParam<Program> {
 protected:
  TempFolder dir;
};

TEST_P(CommandLineTest, HelpPrintsTheUsageTheOptionsAndTheManualPage) {
  Outcome r = run(GetParam().installed, {"--help"}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(usage(GetParam()), r.out.substr(0, usage(GetParam()).size())) << r.out;
  EXPECT_NE(std::string::npos, r.out.find(optionLine(GetParam(), "--help", "show this help and exit"))) << r.out;
  EXPECT_NE(std::string::npos, r.out.find(optionLine(GetParam(), "--version", "show the version and exit"))) << r.out;
  if (isParvella(GetParam())) {
    EXPECT_NE(std::string::npos, r.out.find(optionLine(GetParam(), "--data DIR", "keep the data files in DIR")))
        << r.out;
  }
  const std::string page = GetParam().name == std::string("parvella") ? "parvella(1)" : "parvosrt(1)";
  EXPECT_TRUE(r.out.ends_with("\nSee " + page + ".\n")) << r.out;
}

// The one setting of the title screen, with the values it takes.
TEST(ParvellaHelpTest, NamesTheGraphicsChoices) {
  TempFolder dir;
  const Outcome r = run("parvella", {"--help"}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("PARVELLA_GRAPHICS=vga ")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("PARVELLA_GRAPHICS=cga ")) << r.out;
}

TEST_P(CommandLineTest, VersionPrintsTheProjectVersion) {
  Outcome r = run(GetParam().installed, {"--version"}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(std::string(GetParam().name) + " " PARVELLA_VERSION "\n", r.out);
}

TEST_P(CommandLineTest, AnyOtherArgumentsGiveTheUsageLineAndCode2) {
  std::vector<std::vector<std::string>> refused = {{"-h"},
                                                   {"-V"},
                                                   {"--HELP"},
                                                   {"--helpx"},
                                                   {"--version=1"},
                                                   {""},
                                                   {"-"},
                                                   {"--"},
                                                   {"OVERVIEW.DAT"},
                                                   {"--help", "--version"},
                                                   {"--version", "x"},
                                                   {"--help", "--help"},
                                                   {"--data"},
                                                   {"--data="},
                                                   {"--data", ""},
                                                   {"--data", "."},
                                                   {"--help", "--data", "."},
                                                   {"--window", "x"},
                                                   {"--windows"},
                                                   {"--window=1"},
                                                   {"--help", "--window"}};
  // parvella's one option: given twice, or with --version, it is refused too.
  if (isParvella(GetParam())) {
    refused.erase(refused.end() - 6);
    refused.push_back({"--data", ".", "--data", "."});
    refused.push_back({"--data=.", "--version"});
    refused.push_back({"--data", ".", "OVERVIEW.DAT"});
    refused.push_back({"-d", "."});
    refused.push_back({"--window", "--window"});
  }
  for (const std::vector<std::string>& args : refused) {
    Outcome r = run(GetParam().installed, args, dir.path());
    EXPECT_EQ(2, r.status) << args[0];
    EXPECT_EQ("", r.out) << args[0];
    EXPECT_EQ(usage(GetParam()), r.err) << args[0];
  }
}

TEST_P(CommandLineTest, AFullStandardOutputGivesCode1) {
  for (const char* option : {"--help", "--version"})
    EXPECT_EQ(1, run(GetParam().installed, {option}, dir.path(), "/dev/full").status) << option;
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& p) { return std::string(p.param.installed); });

// An answered or refused command line leaves the data folder as it was: the
// sort programs sort nothing, parvella writes no colour file.
TEST(CommandLine, TheProgramsWorkOnlyWithoutArguments) {
  TempFolder dir;
  auto record = [](char name) {
    std::string r(393, '\0');
    r[0] = 1;  // a course name of one letter
    r[1] = name;
    return r;
  };
  dir.write("OVERVIEW.DAT", record('b') + record('a'));
  const std::string before = dir.read("OVERVIEW.DAT");
  for (const char* program : {"parvella", "parvosrt"})
    for (const char* option : {"--help", "--version", "-x"}) run(program, {option}, dir.path());
  EXPECT_EQ(before, dir.read("OVERVIEW.DAT"));
  EXPECT_FALSE(dir.exists("PARVELLA.CNF"));
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
  // Without an argument the same sort program sorts.
  EXPECT_EQ(0, run("parvosrt", {}, dir.path()).status);
  EXPECT_NE(before, dir.read("OVERVIEW.DAT"));
}

}  // namespace
}  // namespace e2e
