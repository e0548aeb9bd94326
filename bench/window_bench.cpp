// Figures of parvella --window on an X display (bench/run.sh starts Xvfb
// for it): the time from a key sent to the window to its frame on the
// display, and the CPU used while idle at the main menu with the clock
// running. Prints each figure beside its target; exits 1 when one is missed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kColorFile =
    "Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n";
// In the 0xRRGGBB form that pixel() returns; waitPixel() compares for exact equality, so a near
// shade does not count.
constexpr unsigned long kRed = 0xAA0000, kYellow = 0xFFFF55;
// Pixels of the window at scale 2: the title's frame, and the highlight bar
// on the main menu's first and second entries.
constexpr int kTitleX = 320, kTitleY = 160, kBarX = 433, kFirstY = 353, kSecondY = 385;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The installed program when PARVELLA_PREFIX is set, else the one in the directory fixed when the
// bench was built.
std::string program() {
  if (const char* prefix = std::getenv("PARVELLA_PREFIX")) return std::string(prefix) + "/bin/parvella";
  return PARVELLA_PROGRAM_DIR "/parvella";
}

double cpuSeconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  return sched >> ns ? ns / 1e9 : -1;
}

// Searches the window tree depth first, since a window manager may put the program's window inside
// a frame of its own. The whole name must match; 0 means no such window yet.
Window findWindow(Display* d, Window w, const char* name) {
  char* found = nullptr;
  if (XFetchName(d, w, &found) && found) {
    const bool match = std::strcmp(found, name) == 0;
    XFree(found);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  Window result = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !result; ++i) result = findWindow(d, children[i], name);
    if (children) XFree(children);
  }
  return result;
}

// The window's pixel as 0xRRGGBB.
unsigned long pixel(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  // All bits set cannot equal a 24-bit colour, so a failed read never matches in waitPixel().
  if (image == nullptr) return ~0UL;
  const unsigned long v = XGetPixel(image, 0, 0);
  // Moves the mask down to bit 0, counting the steps, then cuts the channel out of the value. Mask
  // 0xFF0000 takes 16 steps and leaves 0xFF, so 0xAA0000 gives 0xAA.
  auto channel = [v](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return (v >> shift) & mask;
  };
  const unsigned long rgb =
      (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

// Asks again without sleeping, because a pause between looks would be added to the measured time.
// At least one wrong colour at the limit's end gives false.
bool waitPixel(Display* d, Window w, int x, int y, unsigned long rgb, double limitMs) {
  const auto start = Clock::now();
  while (ms(Clock::now() - start) < limitMs)
    if (pixel(d, w, x, y) == rgb) return true;
  return false;
}

// Sends the press and the release straight to the window, so it needs no keyboard focus. The flush
// matters where the caller sleeps next: without it the events could wait in Xlib's buffer.
void sendKey(Display* d, Window w, KeySym sym) {
  XKeyEvent e{};
  e.display = d;
  e.window = w;
  e.root = DefaultRootWindow(d);
  e.time = CurrentTime;
  e.same_screen = True;
  e.keycode = XKeysymToKeycode(d, sym);
  for (int type : {KeyPress, KeyRelease}) {
    e.type = type;
    XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
  }
  XFlush(d);
}

bool report(const char* what, double value, const char* unit, double target) {
  // A negative value counts as missed, such as the -1 that median() gives for no samples.
  const bool ok = value >= 0 && value <= target;
  std::printf("%-44s %10.3f %s (target at most %g)%s\n", what, value, unit, target, ok ? "" : "  MISSED");
  return ok;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // An even count takes the upper of the middle two: 40 samples give the 21st smallest.
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  int keys = 40, idleSeconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--keys") keys = std::atoi(argv[i + 1]);
    if (std::string(argv[i]) == "--idle-seconds") idleSeconds = std::atoi(argv[i + 1]);
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "window_bench: no X display (bench/run.sh starts one)\n");
    return 1;
  }
  testsupport::TempFolder dir;
  dir.write("PARVELLA.CNF", kColorFile);
  const std::string path = program();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child moves to the folder with the colour file before it becomes the program. On failure
    // it leaves by _exit, so the parent's exit handlers and copied output buffers are not run
    // twice.
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl(path.c_str(), path.c_str(), "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  Window w = 0;
  // Up to 200 looks, 50 ms apart: about ten seconds for the window to appear.
  for (int i = 0; i < 200 && !w; ++i, usleep(50000)) w = findWindow(d, DefaultRootWindow(d), "Parvella");
  // The yellow frame shows that the title is drawn; only then is the space sent, and the red bar
  // on the first entry shows the menu.
  bool ok = w != 0 && waitPixel(d, w, kTitleX, kTitleY, kYellow, 5000);
  if (ok) {
    sendKey(d, w, XK_space);
    ok = waitPixel(d, w, kBarX, kFirstY, kRed, 5000);
  }
  if (!ok) {
    std::fprintf(stderr, "window_bench: %s did not reach its main menu\n", path.c_str());
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  std::vector<double> latencies;
  for (int i = 0; i < keys && ok; ++i) {
    // Down and Up take turns, so the bar goes between the first two entries and each key has a
    // known place to wait for.
    const bool down = i % 2 == 0;
    usleep(20000);
    const auto sent = Clock::now();
    sendKey(d, w, down ? XK_Down : XK_Up);
    // A frame that does not come within a second ends the loop and fails the figure.
    ok = waitPixel(d, w, kBarX, down ? kSecondY : kFirstY, kRed, 1000);
    latencies.push_back(ms(Clock::now() - sent));
  }
  std::printf("parvella --window (%s)\n", path.c_str());
  // The target is one frame at 60 a second, about 16.7 ms.
  bool met = ok && report("key to its frame on the display (median)", median(latencies), "ms", 1000.0 / 60);
  std::printf("%-44s %10.3f ms\n", "  slowest of the keys", *std::max_element(latencies.begin(), latencies.end()));

  // Lets the work of the last key die down before the first CPU reading.
  sleep(1);
  const double before = cpuSeconds(pid);
  const auto start = Clock::now();
  sleep(static_cast<unsigned>(idleSeconds));
  const double used = cpuSeconds(pid) - before;
  const double seconds = ms(Clock::now() - start) / 1000;
  // At 0.1 % of a core, ten idle seconds allow 0.01 seconds of CPU time.
  met = report("CPU while idle at the main menu, clock on", 100.0 * used / seconds, "% core", 0.1) && met;

  // Escape asks to quit and y confirms; the pause gives the question time to open.
  sendKey(d, w, XK_Escape);
  usleep(200000);
  sendKey(d, w, XK_y);
  int status = 0;
  // Polls without blocking for about five seconds, so a program that does not quit cannot hang the
  // bench.
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(100000);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, WNOHANG);
  XCloseDisplay(d);
  return met ? 0 : 1;
}
