// What the installed help says about the places a newcomer stumbles: where
// the data and the backups go, how the card and the rating are typed, and
// what Esc and Ctrl-C do to a record being added.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/terminal_harness.h"

namespace e2e {
namespace {

// The lines of a help file installed beside the program under test
// (bin/../share/parvella), one 66-byte record each.
std::string helpText(const std::string& name) {
  std::string program = testedProgram("parvella");
  const std::string prefix = program.substr(0, program.rfind("/bin/"));
  std::ifstream in(prefix + "/share/parvella/" + name, std::ios::binary);
  std::string text;
  char record[66];
  while (in.read(record, sizeof record)) {
    const size_t length = static_cast<unsigned char>(record[0]);
    text += std::string(record + 1, std::min<size_t>(length, 65)) + "\n";
  }
  return text;
}

// Help says what it must only where the words run on one line, so each
// phrase is looked for with the lines joined by a blank.
std::string joined(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (space && blank) continue;
    out += space ? ' ' : c;
    blank = space;
  }
  return out;
}

TEST(HelpContent, TheHelpSaysWhatANewcomerNeeds) {
  struct Case {
    const char* file;
    std::vector<std::string> phrases;
  };
  const Case cases[] = {
      {"PARVELLM.HLP", {"--data DIR", "PARVELLA_DATA", "\"Program terminated by user\"", "move the files"}},
      {"PARVELLO.HLP",
       {"PARVELLA_DRIVE_A", "/media/YOU or /run/media/YOU", "\"Drive not ready\"", "Esc stores the course",
        "Ctrl-C drops the course you are typing"}},
      {"parvelld.hlp",
       {"PARVELLA_DRIVE_A", "/media/YOU or /run/media/YOU", "\"Drive not ready\"", "Esc stores the course",
        "Ctrl-C drops the course you are typing", "hole by hole", "would land in the par row"}},
      {"PARVELLH.hlp", {"The rating is a whole number", "71.2 is refused"}},
  };
  for (const Case& c : cases) {
    const std::string text = joined(helpText(c.file));
    ASSERT_FALSE(text.empty()) << c.file;
    for (const std::string& phrase : c.phrases)
      EXPECT_NE(std::string::npos, text.find(phrase)) << c.file << ": " << phrase;
  }
}

}  // namespace
}  // namespace e2e
