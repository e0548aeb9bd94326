// The handicap calculator of the installed parvella, entered from the main
// menu: a new player, five rounds entered, the handicap worked out, a round
// changed and one deleted, the player file checked byte for byte after every
// step, and back to the main menu.
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

// Drives the handicap module through a terminal and holds the player file against bytes built here
// independently. The record helpers turn a list of rounds into the exact file expected, and the
// fixture sends keys, waits for the screen and keeps the rounds entered so far. Each helper starts
// on the screen the previous one leaves: name, then menu, then entry or browser. Files are read
// only after a screen text has shown that the program finished the step.
struct Round {
  std::string date;
  int score, rating;
};

// Low byte first: 300 (0x012C) becomes 2C 01. A negative differential comes out in two's
// complement, so -3 is FD FF.
std::string word(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// Fifteen bytes: the length of the date, the date filled with zeros to eight, then three words. A
// date longer than eight characters would make the fill count wrap around.
std::string record(const std::string& date, int score, int rating, int differential) {
  std::string r(1, static_cast<char>(date.size()));
  r += date + std::string(8 - date.size(), '\0');
  return r + word(score) + word(rating) + word(differential);
}

// A player file: slot 0 and the empty slots " " and zeros, the rounds from
// slot 1, the header after an empty text.
std::string playerFile(const std::vector<Round>& rounds, int nextSlot, int nextRound20, int nextRound21) {
  const std::string empty = record(" ", 0, 0, 0);
  std::string bytes = empty;
  // Slot n holds rounds[n - 1], and rounds past the twentieth would be left out. The file is the
  // same size however many rounds it has: 21 records of 15 bytes, nine zeros and three words, 330
  // bytes.
  for (size_t slot = 1; slot <= 20; ++slot) {
    if (slot <= rounds.size()) {
      const Round& r = rounds[slot - 1];
      bytes += record(r.date, r.score, r.rating, r.score - r.rating);
    } else {
      bytes += empty;
    }
  }
  return bytes + std::string(9, '\0') + word(nextSlot) + word(nextRound20) + word(nextRound21);
}

std::string playerFile(const std::vector<Round>& rounds) {
  // The first free slot: 1 for a new player, 6 after five rounds. All three header words are
  // expected to hold it.
  const int next = static_cast<int>(rounds.size()) + 1;
  return playerFile(rounds, next, next, next);
}

class HandicapTest : public ParvellaTest {
 protected:
  // The base writes the colour file first, since the program is started in that folder.
  void SetUp() override {
    ParvellaTest::SetUp();
    startAtMainMenu();
  }
  // The text alone may arrive in the middle of a redraw; the quiet spell lets the rest come before
  // a key is sent or a cell checked.
  bool waitText(int column, int row, const std::string& text, int timeoutMs = 5000) {
    return term.waitForText(column, row, text, timeoutMs) && term.waitQuiet(60, 2000);
  }
  // From the main menu into the module, as the player of this name.
  void enterAs(const std::string& name) {
    // Two steps down from the first entry, where the bar stands at the start, reach the third.
    term.down();
    term.down();
    term.enter();
    ASSERT_TRUE(waitText(21, 9, "What is your name? (First and Last)")) << term.dump();
    term.type(name);
    term.enter();
  }
  // A title of 24 characters starts at 4 + (70 - 24) / 2 = 27. The bar may be on any of the three
  // entries, as choose() finds it itself.
  bool menuShown(const std::string& title) {
    // Centred in the title window, columns 5..75.
    return waitText(4 + (70 - static_cast<int>(title.size())) / 2, 3, title) &&
           (term.hasText(26, 12, "\u25BA") || term.hasText(26, 13, "\u25BA") || term.hasText(26, 14, "\u25BA"));
  }
  void choose(int entry) {
    // Stays 0 if no bar is on the screen, and the steps would then be counted wrongly, so the menu
    // must be shown before this is called.
    int at = 0;
    for (int n = 1; n <= 3; ++n)
      if (term.hasText(26, 11 + n, "\u25BA")) at = n;
    for (; at < entry; ++at) term.down();
    for (; at > entry; --at) term.up();
    // Enter takes whichever entry has the bar, so the bar must have arrived first.
    ASSERT_TRUE(waitText(26, 11 + entry, "\u25BA")) << term.dump();
    term.enter();
  }
  void addRound(const Round& r, bool another) {
    ASSERT_TRUE(waitText(8, 25, "Press <ESC> When Finished")) << term.dump();
    term.type(r.date);
    term.enter();
    term.type(std::to_string(r.score));
    term.enter();
    term.type(std::to_string(r.rating));
    term.send("\t");
    std::string differential = std::to_string(r.score - r.rating);
    // Right-aligned in three columns: 90 - 72 shows as " 18". A differential of more than three
    // characters does not fit this.
    differential.insert(0, 3 - differential.size(), ' ');
    ASSERT_TRUE(waitText(39, 14, differential)) << term.dump();
    term.esc();
    ASSERT_TRUE(waitText(21, 14, "Add another record? (Y/N) ")) << term.dump();
    // Added before the comparison, because the file must already hold this round while the
    // question is still unanswered.
    rounds.push_back(r);
    EXPECT_EQ(playerFile(rounds), dir.read("JOHNSMIT.dat")) << "stored before the question";
    term.type(another ? "y" : "n");
  }
  // What the file should hold after the entries. Later changes and deletions are not applied here;
  // the test makes its own copies for them.
  std::vector<Round> rounds;
};

TEST_F(HandicapTest, NewPlayerFiveRoundsHandicapChangeDeleteAndBack) {
  enterAs("john smith");
  ASSERT_TRUE(waitText(17, 7, "Sorry, a Handicap data file does not exist for:")) << term.dump();
  EXPECT_TRUE(shows(26, 9, "JOHN SMITH", 15, 1));
  term.type("y");
  ASSERT_TRUE(menuShown("Handicap For: JOHN SMITH")) << term.dump();
  EXPECT_TRUE(shows(26, 12, "\u25BA VIEW and/or EDIT A SCORE  ", 15, 4));
  EXPECT_TRUE(shows(27, 3, "Handicap For: JOHN SMITH", 10, 1)) << "in the colours of PARVELLA.CNF";
  // The file is JOHNSMIT.dat, four letters from each name, and exists with empty slots before any
  // round is entered.
  EXPECT_EQ(playerFile({}), dir.read("JOHNSMIT.dat"));

  // Differentials 18, 12, 25, 12, 30.
  choose(2);
  const Round entered[] = {
      {"92/05/01", 90, 72}, {"92/05/08", 84, 72}, {"92/05/15", 97, 72}, {"92/05/22", 84, 72}, {"92/05/29", 102, 72}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    addRound(entered[i], i < 4);
  }
  ASSERT_TRUE(menuShown("Handicap For: JOHN SMITH")) << term.dump();

  choose(3);
  // Only the lowest of the five differentials is expected to count. It occurs twice, on 92/05/08
  // and 92/05/22, so the date shows which one was taken.
  ASSERT_TRUE(waitText(29, 22, "Your Handicap is : 12")) << term.dump();
  EXPECT_TRUE(shows(22, 2, "Handicap Calculation For: JOHN SMITH", 15, 0));
  EXPECT_TRUE(term.hasText(9, 5, "These Differentials were relevant in calculating your HANDICAP:"));
  EXPECT_TRUE(term.hasText(27, 8, "DIFFERENTIAL   DATE OF ROUND"));
  EXPECT_TRUE(shows(26, 9, "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C",
                    15, 0));
  EXPECT_TRUE(term.hasText(21, 10, "1.)        12"));
  EXPECT_TRUE(term.hasText(40, 10, "\u2502    92/05/08    ")) << "the first of the two 12s";
  EXPECT_TRUE(term.hasText(21, 11, "   ")) << "one differential counts";
  EXPECT_TRUE(shows(29, 22, "Your Handicap is : 12", 10, 1));
  EXPECT_TRUE(shows(27, 25, "Press Any Key When Done....", 15, 0));
  EXPECT_TRUE(shows(2, 4, "\u2550\u2550\u2550", 10, 0));
  EXPECT_FALSE(dir.exists("sort.dat"));
  term.type(" ");
  ASSERT_TRUE(menuShown("Handicap For: JOHN SMITH")) << term.dump();
  EXPECT_EQ(playerFile(rounds), dir.read("JOHNSMIT.dat")) << "the calculation changes nothing";

  // The browser opens on the newest round; change it, then delete the second.
  choose(1);
  ASSERT_TRUE(waitText(67, 6, "92/05/29")) << term.dump();
  EXPECT_TRUE(shows(39, 14, " 30", 15, 1));
  EXPECT_TRUE(term.hasText(2, 25, "       <D>el    <+>Forward    <->Back     <C>hange    <ESC> When Finished"));
  term.type("c");
  ASSERT_TRUE(waitText(21, 11, "Change? (Y/N) ")) << term.dump();
  term.type("y");
  // Enter passes the date unchanged, 100 replaces the score of 102, and the differential becomes
  // 100 - 72 = 28.
  term.enter();
  term.type("100");
  term.enter();
  ASSERT_TRUE(waitText(39, 14, " 28")) << term.dump();
  term.esc();
  ASSERT_TRUE(waitText(2, 25, "       <D>el")) << term.dump();
  // The list still has 102 for the last round, and so must the file.
  EXPECT_EQ(playerFile(rounds), dir.read("JOHNSMIT.dat")) << "a change is stored on leaving";
  // From the fifth round the first step forward goes round to the first, the second to 92/05/08.
  term.type("++");
  ASSERT_TRUE(waitText(67, 6, "92/05/08")) << term.dump();
  term.type("d");
  ASSERT_TRUE(waitText(11, 11, "Are you sure you want to delete this record? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(waitText(67, 6, "92/05/01")) << term.dump();
  // The deletion is stored at once: the rounds as the file had them, moved up.
  const std::vector<Round> afterDelete = {entered[0], entered[2], entered[3], entered[4]};
  EXPECT_EQ(playerFile(afterDelete), dir.read("JOHNSMIT.dat"));
  term.esc();
  ASSERT_TRUE(waitText(21, 11, " Quit? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(menuShown("Handicap For: JOHN SMITH")) << term.dump();
  std::vector<Round> changed = afterDelete;
  // Index 3 is the round of 92/05/29, moved from slot 5 to slot 4 by the deletion. Its new score
  // reaches the file only on quitting the browser.
  changed[3].score = 100;
  EXPECT_EQ(playerFile(changed), dir.read("JOHNSMIT.dat"));

  term.esc();
  ASSERT_TRUE(waitText(16, 9, " Are you sure you want to exit? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); }, 5000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(100, 2000));
  EXPECT_TRUE(shows(34, 3, "Main Menu", 10, 1)) << "the main menu in its own colours";
  EXPECT_TRUE(term.hasText(26, 14, "\u25BA PERSONAL HANDICAP CALC."));
}

TEST_F(HandicapTest, CtrlCInAFieldAsksForThePlayerAgain) {
  // A single name serves for both halves of the file name. With the file there, the menu comes
  // without the question for a new player.
  dir.write("ANNAANNA.dat", playerFile({{"92/01/01", 80, 72}}));
  enterAs("ANNA");
  ASSERT_TRUE(menuShown("Handicap For: ANNA")) << term.dump();
  choose(2);
  ASSERT_TRUE(waitText(8, 25, "Press <ESC> When Finished")) << term.dump();
  term.type("92/02");
  // Sent with the date half typed: the round is dropped, the file stays as it was, and the same
  // name opens it again.
  term.send("\x03");
  ASSERT_TRUE(waitText(21, 9, "What is your name? (First and Last)")) << term.dump();
  EXPECT_EQ(playerFile({{"92/01/01", 80, 72}}), dir.read("ANNAANNA.dat"));
  term.type("ANNA");
  term.enter();
  ASSERT_TRUE(menuShown("Handicap For: ANNA")) << term.dump();
}

}  // namespace
}  // namespace e2e
