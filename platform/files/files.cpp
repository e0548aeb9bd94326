#include "platform/files/files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/core/run_time_error.h"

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
  if (name_.empty()) raiseRunTimeError(errors::kFileNotAssigned, w);
  int h = -1;
  check(fileSystem().open(name_, FileSystem::Mode::ReadOnly, h), false, w);
  handle_ = h;
  writing_ = false;
  data_.clear();
  at_ = 0;
  ended_ = false;
  // The first piece at once, so that a file that cannot be read fails here.
  readPiece(w);
}

// The next piece of the file in place of the one used up; false at the end
// of the text. A failure closes the file and raises (or passes on a lack of
// memory).
bool TextFile::readPiece(Where w) {
  constexpr size_t kPiece = 4096;
  if (ended_) return false;
  FileSystem& fs = fileSystem();
  size_t got = 0;
  int err = 0;
  try {
    data_.resize(kPiece);
    err = fs.read(handle_, data_.data(), kPiece, got);
  } catch (...) {
    // Memory ran out for the text: the file is not left open behind it.
    fs.close(handle_);
    handle_ = -1;
    data_.clear();
    throw;
  }
  if (err != 0) {
    fs.close(handle_);
    handle_ = -1;
    data_.clear();
    raiseRunTimeError(codeForErrno(err, false), w);
  }
  data_.resize(got);
  at_ = 0;
  if (got < kPiece) ended_ = true;
  // A Ctrl-Z marks the end of the text; what follows it is not read.
  const auto ctrlZ = std::find(data_.begin(), data_.end(), static_cast<char>(kCtrlZ));
  if (ctrlZ != data_.end()) {
    data_.erase(ctrlZ, data_.end());
    ended_ = true;
  }
  return !data_.empty();
}

void TextFile::rewrite(Where w) {
  if (handle_ >= 0) {
    fileSystem().close(handle_);
    handle_ = -1;
  }
  if (name_.empty()) raiseRunTimeError(errors::kFileNotAssigned, w);
  int h = -1;
  check(fileSystem().open(name_, FileSystem::Mode::Create, h), true, w);
  handle_ = h;
  writing_ = true;
  data_.clear();
  at_ = 0;
}

void TextFile::close(Where w) {
  if (handle_ < 0) raiseRunTimeError(errors::kFileNotOpen, w);
  int h = handle_;
  handle_ = -1;
  data_.clear();
  at_ = 0;
  check(fileSystem().close(h), writing_, w);
}

void TextFile::checkReading(Where w) const {
  if (handle_ < 0) raiseRunTimeError(errors::kFileNotOpen, w);
  if (writing_) raiseRunTimeError(errors::kFileNotOpenForInput, w);
}

void TextFile::checkWriting(Where w) const {
  if (handle_ < 0) raiseRunTimeError(errors::kFileNotOpen, w);
  if (!writing_) raiseRunTimeError(errors::kFileNotOpenForOutput, w);
}

int TextFile::peek(Where w) {
  if (at_ >= data_.size() && !readPiece(w)) return -1;
  return static_cast<unsigned char>(data_[at_]);
}

void TextFile::skipLine() {
  int c;
  while ((c = peek()) != -1 && !isLineEnd(c)) ++at_;
  if (c == '\r') {
    ++at_;
    if (peek() == '\n') ++at_;
  } else if (c == '\n') {
    ++at_;
  }
}

bool TextFile::eof(Where w) {
  checkReading(w);
  return peek(w) == -1;
}

bool TextFile::seekEof(Where w) {
  checkReading(w);
  int c;
  while ((c = peek(w)) != -1 && (isBlank(c) || isLineEnd(c))) ++at_;
  return c == -1;
}

std::string TextFile::readLine(size_t maxLength, Where w) {
  checkReading(w);
  std::string line;
  int c;
  while (line.size() < maxLength && (c = peek(w)) != -1 && !isLineEnd(c)) {
    line.push_back(static_cast<char>(c));
    ++at_;
  }
  skipLine();
  return line;
}

int32_t TextFile::readInteger(Where w) {
  checkReading(w);
  int c;
  while ((c = peek(w)) != -1 && (isBlank(c) || isLineEnd(c))) ++at_;
  if (c == -1) return 0;
  // The token, up to the next blank, tab or line end. Its leading zeros are
  // dropped (one stays for a number that is all zeros), and of the rest the
  // first 13 characters say all: a number of 32 bits has fewer digits, so
  // whatever follows them cannot make the token a number.
  std::string token;
  size_t prefix = 0;  // sign and "$" at the start of the token
  bool zeros = false;
  while ((c = peek(w)) != -1 && !isBlank(c) && !isLineEnd(c)) {
    ++at_;
    const bool inPrefix = token.size() == prefix;
    if (inPrefix && !zeros && ((prefix == 0 && (c == '+' || c == '-')) || c == '$')) {
      token.push_back(static_cast<char>(c));
      ++prefix;
    } else if (inPrefix && c == '0') {
      zeros = true;
    } else if (token.size() - prefix < 13) {
      token.push_back(static_cast<char>(c));
    }
  }
  if (zeros && token.size() == prefix) token.push_back('0');
  skipLine();

  size_t i = 0;
  bool negative = false;
  if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
  bool hex = i < token.size() && token[i] == '$';
  if (hex) ++i;
  if (i == token.size()) raiseRunTimeError(errors::kInvalidNumericFormat, w);
  uint64_t value = 0;
  for (; i < token.size(); ++i) {
    char d = token[i];
    int digit;
    if (d >= '0' && d <= '9') digit = d - '0';
    else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
    else raiseRunTimeError(errors::kInvalidNumericFormat, w);
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFull) raiseRunTimeError(errors::kInvalidNumericFormat, w);
  }
  if (!hex && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) raiseRunTimeError(errors::kInvalidNumericFormat, w);
  // Hexadecimal takes all 32 bits ("$FFFFFFFF" is -1), then the sign.
  uint32_t bits = static_cast<uint32_t>(value);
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
  const std::string line = text + "\r\n";
  check(fileSystem().write(handle_, line.data(), line.size()), true, w);
}

void TextFile::sync(Where w) {
  checkWriting(w);
  check(fileSystem().sync(handle_), true, w);
}

// ------------------------------------------------------------------- by name

// The file system answers with errno values; memory running out is all that
// can be thrown through its calls.
bool fileExists(const std::string& name) {
  try {
    FileSystem& fs = fileSystem();
    int h = -1;
    if (fs.open(name, FileSystem::Mode::ReadOnly, h) != 0) return false;
    return fs.close(h) == 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

bool writeProtected(const std::string& name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error || !std::filesystem::exists(status)) return false;
  using std::filesystem::perms;
  return (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

bool isDeviceOrPipe(const std::string& name) {
  std::error_code error;
  const std::filesystem::file_status st = std::filesystem::status(name, error);
  if (error) return false;
  return std::filesystem::is_character_file(st) || std::filesystem::is_block_file(st) || std::filesystem::is_fifo(st) ||
         std::filesystem::is_socket(st);
}

void eraseFileQuietly(const std::string& name) {
  try {
    fileSystem().remove(name);
  } catch (const std::bad_alloc&) {
  }
}

void replaceFile(const std::string& from, const std::string& to, Where w) {
  check(fileSystem().replace(from, to), true, w);
}

}  // namespace platform
