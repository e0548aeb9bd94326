/*
 * Plays the user, the screen and the clock for a program under test. Scripted inputs queue in
 * script_; waitInput moves the front one into typed_, pasted_ or mouse_, from where the take
 * methods collect it. Time stands still except in waitInput and sleep, so timing does not depend
 * on the host. The child process twin at the end reaches the installed console through machine().
 */
#include "platform/screen/headless.h"

#include <ctime>

#include "platform/screen/crt.h"

namespace platform {

HeadlessMachine::HeadlessMachine(ColorCapability colors, uint8_t mode) : colors_(colors) {
  start_ = DateTime{1991, 12, 20, 15, 4, 5, 0};
  installMachine(Services{.console = this, .clock = this}, mode);
}

HeadlessMachine::~HeadlessMachine() {
  // A twin installed later has replaced these pointers, and they must then stay.
  if (machine().console == this) {
    machine().console = nullptr;
    machine().clock = nullptr;
  }
}

void HeadlessMachine::key(int code) {
  // keyAt sets pendingAt_ just for this entry; the 0 put back makes the next one due as soon as it
  // is waited for.
  script_.push_back({pendingAt_, {static_cast<uint8_t>(code)}, nullptr, std::nullopt, std::nullopt});
  pendingAt_ = 0;
}

void HeadlessMachine::extended(int scanCode) {
  script_.push_back({pendingAt_, {0, static_cast<uint8_t>(scanCode)}, nullptr, std::nullopt, std::nullopt});
  pendingAt_ = 0;
}

void HeadlessMachine::keys(const std::string& text) {
  for (char c : text) key(static_cast<uint8_t>(c));
}

void HeadlessMachine::typeAhead(const std::string& bytes) {
  // Skips script_, so even a poll with timeout 0 finds these bytes.
  for (char c : bytes) typed_.push_back(static_cast<uint8_t>(c));
}

void HeadlessMachine::paste(const std::string& text) {
  script_.push_back({pendingAt_, {}, nullptr, text, std::nullopt});
  pendingAt_ = 0;
}

void HeadlessMachine::mouse(const MouseEvent& event) {
  script_.push_back({pendingAt_, {}, nullptr, std::nullopt, event});
  pendingAt_ = 0;
}

void HeadlessMachine::click(int column, int row) { mouse({MouseEvent::Kind::Click, column - 1, row - 1}); }

void HeadlessMachine::keyAt(int64_t ms, int code) {
  pendingAt_ = ms;
  key(code);
}

void HeadlessMachine::pause(std::function<void()> check) {
  script_.push_back({0, {}, std::move(check), std::nullopt, std::nullopt});
}

void HeadlessMachine::setNow(const DateTime& t) { start_ = t; }

uint8_t HeadlessMachine::charAt(int column, int row) const { return page().charAt(column - 1, row - 1); }
uint8_t HeadlessMachine::attrAt(int column, int row) const { return page().attrAt(column - 1, row - 1); }

std::string HeadlessMachine::text(int column, int row, int length) const {
  std::string s;
  for (int i = 0; i < length; ++i) {
    // Cells count on across rows: column 79 of row 1 with length 4 reads cells 78 to 81, the last
    // two from row 2.
    int cell = (row - 1) * VideoPage::kColumns + column - 1 + i;
    if (cell >= VideoPage::kColumns * VideoPage::kRows) break;
    s.push_back(static_cast<char>(page().bytes[cell * 2]));
  }
  return s;
}

std::string HeadlessMachine::row(int r) const { return text(1, r, VideoPage::kColumns); }

void HeadlessMachine::present(const VideoPage& page) {
  ++presents_;
  presented_ = page;
}

std::string HeadlessMachine::presentedRow(int row) const {
  std::string text;
  for (int column = 0; column < VideoPage::kColumns; ++column)
    text.push_back(static_cast<char>(presented_.charAt(column, row - 1)));
  return text;
}

bool HeadlessMachine::waitInput(int timeoutMs) {
  if (!typed_.empty() || pasted_ || mouse_) return true;
  // A poll leaves the script alone, so no scripted input arrives until the program really waits.
  if (timeoutMs == 0) return false;
  while (!script_.empty() && script_.front().check) {
    // Taken off the script before it runs, so a check that itself waits for input does not meet
    // itself again.
    std::function<void()> check = std::move(script_.front().check);
    script_.pop_front();
    check();
  }
  if (script_.empty()) throw ScriptExhausted();
  // The user types the next key now, or when its time has come.
  const Scripted& next = script_.front();
  int64_t due = next.atMs > nowMs_ ? next.atMs : nowMs_;
  // At 100 ms with a key due at 500, a timeout of 50 ends at 150 with the key still queued, while
  // 400 delivers it at 500. A negative timeout jumps straight to the due time.
  if (timeoutMs > 0 && due > nowMs_ + timeoutMs) {
    nowMs_ += timeoutMs;
    return false;
  }
  nowMs_ = due;
  for (uint8_t b : next.bytes) typed_.push_back(b);
  pasted_ = next.pasted;
  mouse_ = next.mouse;
  script_.pop_front();
  return true;
}

std::optional<std::string> HeadlessMachine::takePaste() {
  if (!typed_.empty()) return std::nullopt;
  std::optional<std::string> text = std::move(pasted_);
  pasted_.reset();
  return text;
}

std::optional<MouseEvent> HeadlessMachine::takeMouse() {
  if (!typed_.empty()) return std::nullopt;
  std::optional<MouseEvent> event = mouse_;
  mouse_.reset();
  return event;
}

// After a wait that ended on a paste or a mouse event this gives -1, and that input is gone.
int HeadlessMachine::takeKey() {
  if (typed_.empty()) {  // only a field takes a paste, only a few screens a mouse event
    pasted_.reset();
    mouse_.reset();
  }
  if (typed_.empty()) return -1;
  int b = typed_.front();
  typed_.pop_front();
  return b;
}

void HeadlessMachine::holdAfterChild(const std::string& line) {
  held_.push_back(line);
  // Type-ahead from before cannot end the hold; an empty script throws in the wait.
  typed_.clear();
  pasted_.reset();
  mouse_.reset();
  waitInput(-1);
  typed_.clear();
  pasted_.reset();
  mouse_.reset();
}

void HeadlessMachine::sleep(int ms) {
  nowMs_ += ms;
  slept_ += ms;
}

DateTime HeadlessMachine::now() {
  std::tm t{};
  t.tm_year = start_.year - 1900;
  t.tm_mon = start_.month - 1;
  t.tm_mday = start_.day;
  t.tm_hour = start_.hour;
  t.tm_min = start_.minute;
  t.tm_sec = start_.second;
  t.tm_isdst = 0;
  // From 15:04:05.00, 61230 ms make tm_sec 66, which timegm turns into 15:05:06, and leave 23
  // hundredths.
  int64_t ms = start_.hundredths * 10 + nowMs_;
  t.tm_sec += static_cast<int>(ms / 1000);
  timegm(&t);  // normalises the fields
  DateTime d{
      t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>((ms % 1000) / 10)};
  return d;
}

int HeadlessChildProcesses::run(const std::string& path, const std::vector<std::string>& args, int& exitStatus,
                                const AtEnd& atEnd) {
  runs_.push_back(Run{path, args});
  exitStatus = 0;
  if (!program_) {
    if (atEnd) atEnd(exitStatus);
    return 0;
  }
  // The terminal is handed over for the run and taken back, as on the real one.
  Console* console = machine().console;
  if (console) console->suspend();
  int err = program_(path, args, exitStatus);
  // atEnd is skipped when the run failed, and otherwise comes before the console is taken back.
  if (err == 0 && atEnd) atEnd(exitStatus);
  if (console) console->resume();
  return err;
}

}  // namespace platform
