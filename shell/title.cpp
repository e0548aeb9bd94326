/*
 * Shows one graphics screen at start-up and returns to text. runTitleScreen passes the driver
 * found by startGraphics on to showTitleScreen, which picks its spacing and letter sizes from it.
 * Positions come from the screen's own limits, so one drawing routine serves each resolution.
 * Failures are written through crt, as no graphics screen is up to show them.
 */
#include "shell/title.h"

#include <string>

#include "platform/graphics/graph.h"
#include "platform/screen/crt.h"

namespace {

struct Layout {
  int step, gothicSize, smallSize;
};

Layout layoutFor(int16_t driver) {
  if (driver == graph::kCga) return {12, 4, 4};
  return {20, 5, 6};
}

void reportFailure(const std::string& what) {
  crt::write(what);
  crt::write(graph::graphErrorMsg(graph::graphResult()));
  crt::writeln();
}

}  // namespace

bool startGraphics(int16_t& driver, int16_t& mode) {
  struct Item {
    const char* name;
    int (*registerItem)();
  };
  const Item items[] = {
      {"CGA", [] { return graph::registerDriver(graph::HeldDriver::Cga); }},
      {"Herc", [] { return graph::registerDriver(graph::HeldDriver::Herc); }},
      {"EGA/VGA", [] { return graph::registerDriver(graph::HeldDriver::EgaVga); }},
      {"Gothic", [] { return graph::registerFont(graph::kGothicFont); }},
      {"Small", [] { return graph::registerFont(graph::kSmallFont); }},
  };
  for (const Item& item : items) {
    // A negative result means failure; the first one ends the start with a line such as "CGA: "
    // and the error text.
    if (item.registerItem() < 0) {
      reportFailure(std::string(item.name) + ": ");
      return false;
    }
  }
  // Passed by reference: kDetect goes in as the request, and the driver chosen comes back for
  // layoutFor to test.
  driver = graph::kDetect;
  graph::initGraph(driver, mode, "");
  // Kept in a variable because in the BGI library reading graphResult also resets it, and the code
  // is needed for both the test and the message.
  int result = graph::graphResult();
  if (result != graph::kOk) {
    crt::write("Sorry we do not support your hardware:");
    crt::write(graph::graphErrorMsg(result));
    crt::writeln();
    return false;
  }
  return true;
}

void drawDoubleFrame(int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t color) {
  graph::setColor(color);
  int maxX = graph::getMaxX(), maxY = graph::getMaxY();
  graph::rectangle(x, y, maxX, maxY);
  // Inset on all four sides: with 0, 0, 5, 5 on a 640 x 480 screen it runs from (5, 5) to (634,
  // 474).
  graph::rectangle(x + dx, y + dy, maxX - dx, maxY - dy);
}

void showTitleScreen(int16_t driver) {
  int w = graph::getMaxX(), h = graph::getMaxY();
  int cx = w / 2;
  drawDoubleFrame(0, 0, 5, 5, 14);
  graph::setColor(2);
  graph::setTextJustify(graph::kCenterText, graph::kCenterText);
  Layout layout = layoutFor(driver);
  graph::setTextStyle(graph::kGothicFont, graph::kHorizDir, layout.gothicSize);
  graph::outTextXY(cx, h / 4, "Parvella");
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, layout.smallSize);
  // On 200 lines h is 199, so with the CGA step of 12 the name is centred at 49 and this line at
  // 49 + 24 = 73.
  graph::outTextXY(cx, h / 4 + 2 * layout.step, "Golf Course Database & Handicap Calculation Program");
  graph::outTextXY(cx, (h * 7) / 10, "Release 1.00");
  graph::setColor(4);
  graph::outTextXY(cx, h - layout.step, "<Press any key to continue>");
  crt::readKey();
  graph::setGraphMode(graph::getGraphMode());
}

int runTitleScreen() {
  int16_t driver = 0, mode = 0;
  if (!startGraphics(driver, mode)) return 1;
  showTitleScreen(driver);
  graph::closeGraph();
  return 0;
}
