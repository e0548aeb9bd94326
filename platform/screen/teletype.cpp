/*
 * Turns a stream of bytes into cells and cursor moves on a video page. write() puts the bytes held
 * back by the previous call before the new ones, then sends codes below 32 to control(), other
 * ASCII straight to put(), and higher bytes through glyphAt() first. Every change of row goes
 * through lineFeed(), which scrolls at the bottom.
 */
#include "platform/screen/teletype.h"

#include <cstring>

#include "platform/core/cp437.h"

namespace platform {
namespace {

constexpr uint8_t kBlankAttr = 0x07;

// How many bytes the UTF-8 character led by this byte has (0: no lead of one).
size_t utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool continuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

void Teletype::lineFeed() {
  page_.cursorColumn = 0;
  if (page_.cursorRow < VideoPage::kRows - 1) {
    ++page_.cursorRow;
    return;
  }
  constexpr int rowBytes = 2 * VideoPage::kColumns;
  std::memmove(page_.bytes, page_.bytes + rowBytes, static_cast<size_t>(rowBytes) * (VideoPage::kRows - 1));
  for (int col = 0; col < VideoPage::kColumns; ++col) page_.put(col, VideoPage::kRows - 1, ' ', kBlankAttr);
}

void Teletype::startLine() {
  if (page_.cursorColumn != 0) lineFeed();
}

void Teletype::put(uint8_t glyph) {
  page_.put(page_.cursorColumn, page_.cursorRow, glyph, page_.attrAt(page_.cursorColumn, page_.cursorRow));
  // The wrap is immediate: after the 80th character the cursor is already on the next row, so a
  // '\n' then leaves that row empty.
  if (++page_.cursorColumn == VideoPage::kColumns) lineFeed();
}

void Teletype::control(uint8_t c) {
  switch (c) {
    case '\r': page_.cursorColumn = 0; break;
    case '\n': lineFeed(); break;
    case '\b':
      if (page_.cursorColumn > 0) --page_.cursorColumn;
      break;
    case '\t':
      // At least one space is written: column 8 goes on to 16, and from 79 the wrap to column 0
      // ends the loop.
      do put(' ');
      while (page_.cursorColumn % 8 != 0);
      break;
    case 7: ++bells_; break;
    default: put(c); break;
  }
}

int Teletype::glyphAt(std::string_view s, size_t& i) const {
  const auto lead = static_cast<uint8_t>(s[i]);
  const size_t length = utf8Length(lead);
  size_t n = 1;
  while (n < length && i + n < s.size() && continuation(s[i + n])) ++n;
  // E2 94 at the end of s is held back; E2 followed by 'A' is not, as no later byte could complete
  // it.
  if (length > 0 && n < length && i + n == s.size()) return -1;  // the rest is still to come
  if (length > 0 && n == length) {
    size_t at = i;
    const int c = cp437::fromUnicode(cp437::nextUtf8(s, at));
    // Otherwise only the lead byte is used up, and the bytes after it are examined afresh.
    if (c >= 128) {
      i = at;
      return c;
    }
  }
  ++i;
  return lead;
}

int Teletype::write(std::string_view bytes) {
  bells_ = 0;
  const std::string text = pending_ + std::string(bytes);
  pending_.clear();
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      if (c < 32) control(c);
      else put(c);
      ++i;
      continue;
    }
    const size_t start = i;
    const int glyph = glyphAt(text, i);
    if (glyph < 0) {
      pending_ = text.substr(start);
      break;
    }
    put(static_cast<uint8_t>(glyph));
  }
  return bells_;
}

void Teletype::finish() {
  const std::string rest = std::move(pending_);
  pending_.clear();
  for (char c : rest) put(static_cast<uint8_t>(c));
}

}  // namespace platform
