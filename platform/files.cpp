/*
 * Reads and writes text files and handles files by name, all but sameFile through fileSystem().
 * reset loads the whole text into data_, and the reading calls then only move at_ through it; the
 * writing calls go straight to the handle. handle_ and writing_ decide which calls are allowed, so
 * reset or rewrite has to come first. Errno values go through check, which raises them as run-time
 * errors at the caller's place w.
 */
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/run_time_error.h"

namespace platform {
namespace {

void check(int err, bool writing, Where w) {
  if (err != 0) raiseRunTimeError(codeForErrno(err, writing), w);
}

}  // namespace

// ------------------------------------------------------------------ TextFile

namespace {
constexpr int kCtrlZ = 26;
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
bool isBlank(int c) { return c == ' ' || c == '\t'; }
}  // namespace

TextFile::~TextFile() {
  if (handle_ >= 0) fileSystem().close(handle_);
}

void TextFile::reset(Where w) {
  if (handle_ >= 0) {
    fileSystem().close(handle_);
    handle_ = -1;
  }
  if (name_.empty()) raiseRunTimeError(102, w);
  FileSystem& fs = fileSystem();
  int h = -1;
  check(fs.open(name_, FileSystem::Mode::ReadOnly, h), false, w);
  data_.clear();
  constexpr size_t kChunk = 4096;
  int err = 0;
  try {
    for (;;) {
      size_t old = data_.size(), got = 0;
      // Grows by a full chunk, then shrinks to what arrived; a short read means the end. A text of
      // 10000 bytes takes reads of 4096, 4096 and 1808; one of exactly 8192 needs a third read
      // that gets 0.
      data_.resize(old + kChunk);
      err = fs.read(h, data_.data() + old, kChunk, got);
      data_.resize(old + got);
      if (err != 0 || got < kChunk) break;
    }
  } catch (...) {
    // Memory ran out for the text: the file is not left open behind it.
    fs.close(h);
    data_.clear();
    throw;
  }
  if (err != 0) {
    fs.close(h);
    data_.clear();
    raiseRunTimeError(codeForErrno(err, false), w);
  }
  // A Ctrl-Z marks the end of the text; what follows it is not read.
  for (size_t i = 0; i < data_.size(); ++i)
    if (data_[i] == kCtrlZ) {
      data_.resize(i);
      break;
    }
  // The handle is kept only once the text is loaded, so a reset that raises leaves the object
  // closed.
  handle_ = h;
  writing_ = false;
  at_ = 0;
}

void TextFile::rewrite(Where w) {
  if (handle_ >= 0) {
    fileSystem().close(handle_);
    handle_ = -1;
  }
  if (name_.empty()) raiseRunTimeError(102, w);
  int h = -1;
  check(fileSystem().open(name_, FileSystem::Mode::Create, h), true, w);
  handle_ = h;
  writing_ = true;
  data_.clear();
  at_ = 0;
}

void TextFile::close(Where w) {
  if (handle_ < 0) raiseRunTimeError(103, w);
  int h = handle_;
  // Marked closed before the result is checked: a close that fails raises, but the handle is not
  // closed a second time by the destructor.
  handle_ = -1;
  data_.clear();
  at_ = 0;
  check(fileSystem().close(h), writing_, w);
}

void TextFile::checkReading(Where w) const {
  if (handle_ < 0) raiseRunTimeError(103, w);
  if (writing_) raiseRunTimeError(104, w);
}

void TextFile::checkWriting(Where w) const {
  if (handle_ < 0) raiseRunTimeError(103, w);
  if (!writing_) raiseRunTimeError(105, w);
}

// The cast keeps a byte of 255 apart from the -1 that means the end; a signed char would make them
// equal.
int TextFile::peek() { return at_ < data_.size() ? static_cast<unsigned char>(data_[at_]) : -1; }

void TextFile::skipLine() {
  int c;
  while ((c = peek()) != -1 && !isLineEnd(c)) ++at_;
  // CR LF counts as one line end, so both characters go together; otherwise the LF would read as
  // an extra empty line. At the end of the text nothing moves.
  if (c == '\r') {
    ++at_;
    if (peek() == '\n') ++at_;
  } else if (c == '\n') {
    ++at_;
  }
}

bool TextFile::eof(Where w) {
  checkReading(w);
  return at_ >= data_.size();
}

std::string TextFile::readLine(size_t maxLength, Where w) {
  checkReading(w);
  size_t start = at_;
  while (at_ < data_.size() && !isLineEnd(peek())) ++at_;
  // The line is copied before skipLine moves at_. Only the copy is cut to maxLength; at_ already
  // stands at the line end.
  std::string line(data_.data() + start, std::min(at_ - start, maxLength));
  skipLine();
  return line;
}

int32_t TextFile::readInteger(Where w) {
  checkReading(w);
  int c;
  while ((c = peek()) != -1 && (isBlank(c) || isLineEnd(c))) ++at_;
  if (c == -1) return 0;
  size_t start = at_;
  while ((c = peek()) != -1 && !isBlank(c) && !isLineEnd(c)) ++at_;
  const std::string token(data_.data() + start, at_ - start);
  skipLine();

  size_t i = 0;
  bool negative = false;
  // The token has at least one character, since the skipping above stopped at one that is neither
  // blank nor line end.
  if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
  bool hex = i < token.size() && token[i] == '$';
  if (hex) ++i;
  // A sign, a "$" or both with no digit after them end here.
  if (i == token.size()) raiseRunTimeError(106, w);
  uint64_t value = 0;
  for (; i < token.size(); ++i) {
    char d = token[i];
    int digit;
    if (d >= '0' && d <= '9') digit = d - '0';
    else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
    else raiseRunTimeError(106, w);
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checked at each digit, so value is below 2^32 before the next step and the 64-bit arithmetic
    // cannot overflow, however long the token is.
    if (value > 0xFFFFFFFFull) raiseRunTimeError(106, w);
  }
  // The decimal range is not symmetric: "-2147483648" passes, "2147483648" raises 106.
  if (!hex && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) raiseRunTimeError(106, w);
  // Hexadecimal takes all 32 bits ("$FFFFFFFF" is -1), then the sign.
  uint32_t bits = static_cast<uint32_t>(value);
  // Negating as unsigned is defined for every value, 0x80000000 included, where negating the
  // int32_t would overflow. "-$1" gives 0xFFFFFFFF, which is -1.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

void TextFile::writeText(const std::string& text, Where w) {
  checkWriting(w);
  if (text.empty()) return;
  check(fileSystem().write(handle_, text.data(), text.size()), true, w);
}

void TextFile::writeLine(const std::string& text, Where w) {
  checkWriting(w);
  // Text and line end are joined so that they go out in one write call.
  const std::string line = text + "\r\n";
  check(fileSystem().write(handle_, line.data(), line.size()), true, w);
}

void TextFile::sync(Where w) {
  checkWriting(w);
  check(fileSystem().sync(handle_), true, w);
}

// ------------------------------------------------------------------- by name

bool fileExists(const std::string& name) {
  try {
    FileSystem& fs = fileSystem();
    int h = -1;
    if (fs.open(name, FileSystem::Mode::ReadOnly, h) != 0) return false;
    return fs.close(h) == 0;
  } catch (...) {
    return false;
  }
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // The error_code overload reports a failed lookup in error instead of throwing, so names that
  // cannot be compared count as different files.
  return std::filesystem::equivalent(a, b, error) && !error;
}

void eraseFile(const std::string& name, Where w) { check(fileSystem().remove(name), true, w); }

void eraseFileQuietly(const std::string& name) {
  try {
    fileSystem().remove(name);
  } catch (...) {
  }
}

void renameFile(const std::string& from, const std::string& to, Where w) {
  check(fileSystem().rename(from, to), true, w);
}

void replaceFile(const std::string& from, const std::string& to, Where w) {
  check(fileSystem().replace(from, to), true, w);
}

}  // namespace platform
