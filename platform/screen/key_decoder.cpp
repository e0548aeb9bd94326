#include "platform/screen/key_decoder.h"

#include "platform/core/cp437.h"
#include "platform/screen/keys.h"

namespace platform {
namespace {

namespace scan = keys::scan;
constexpr uint8_t kEsc = 27;
constexpr size_t kMaxSequence = 32;
// Bracketed paste: CSI 200 ~, the text, CSI 201 ~.
constexpr int kPasteStart = 200;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr size_t kMaxPasteBytes = 4096;

// CSI n ~ (and rxvt's n ^, n $, n @ with modifiers).
int tildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return scan::home;
    case 4:
    case 8: return scan::end;
    case 2: return scan::ins;
    case 3: return scan::del;
    case 5: return scan::pgUp;
    case 6: return scan::pgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return scan::f1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return scan::f1 + 5 + (n - 17);
    default: return -1;
  }
}

// The final byte shared by CSI and SS3: arrows, Home, End, F1..F4.
int letterKey(uint8_t final) {
  switch (final) {
    case 'A': return scan::up;
    case 'B': return scan::down;
    case 'C': return scan::right;
    case 'D': return scan::left;
    case 'H': return scan::home;
    case 'F': return scan::end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return scan::f1 + (final - 'P');
    default: return -1;
  }
}

}  // namespace

void KeyDecoder::feed(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) feed(p[i]);
}

int KeyDecoder::take() {
  if (scanCodeDue_ >= 0) {
    const int scanCode = scanCodeDue_;
    scanCodeDue_ = -1;
    return scanCode;
  }
  while (!inputs_.empty() && inputs_.front().pasted) inputs_.pop_front();
  if (inputs_.empty()) return -1;
  const uint16_t key = inputs_.front().key;
  inputs_.pop_front();
  dropping_ = false;
  if (key >= kExtended) {
    scanCodeDue_ = key - kExtended;
    return 0;
  }
  return key;
}

std::optional<std::string> KeyDecoder::takePaste() {
  if (scanCodeDue_ >= 0 || inputs_.empty() || !inputs_.front().pasted) return std::nullopt;
  std::string text = std::move(inputs_.front().text);
  inputs_.pop_front();
  dropping_ = false;
  return text;
}

size_t KeyDecoder::available() const {
  size_t bytes = scanCodeDue_ >= 0 ? 1 : 0;
  for (const Input& in : inputs_)
    if (!in.pasted) bytes += in.key >= kExtended ? 2 : 1;
  return bytes;
}

bool KeyDecoder::takeOverflowBell() {
  if (bellsOwed_ == 0) return false;
  --bellsOwed_;
  return true;
}

KeyDecoder::Input KeyDecoder::keyInput(uint16_t key) {
  Input in;
  in.key = key;
  return in;
}

void KeyDecoder::queue(Input input) {
  if (inputs_.size() >= kMaxWaiting) {
    if (!dropping_) ++bellsOwed_;
    dropping_ = true;
    return;
  }
  inputs_.push_back(std::move(input));
}

void KeyDecoder::push(uint8_t key) {
  flushHeldEscapes();
  queue(keyInput(key));
}

void KeyDecoder::flushHeldEscapes() {
  for (; heldEscapes_ > 0; --heldEscapes_) queue(keyInput(kEsc));
}

void KeyDecoder::extended(uint8_t scanCode) {
  flushHeldEscapes();
  queue(keyInput(static_cast<uint16_t>(kExtended + scanCode)));
}

void KeyDecoder::character(char32_t u) {
  // Only characters of the upper half: a typed glyph of the lower half
  // would otherwise arrive as a control key (a heart as Ctrl-C).
  int c = cp437::fromUnicode(u);
  if (c >= 128) push(static_cast<uint8_t>(c));
}

SequenceParameters parseSequenceParameters(std::string_view bytes) {
  SequenceParameters p;
  if (bytes.empty()) return p;
  int value = -1;
  bool leading = true;  // still in the digits that begin the parameter
  auto keep = [&] {
    if (p.count < SequenceParameters::kKept) p.values[p.count] = value;
    ++p.count;
    value = -1;
    leading = true;
  };
  for (char c : bytes) {
    if (c == ';') {
      keep();
    } else if (leading && c >= '0' && c <= '9') {
      if (value <= 1000) value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else {
      leading = false;
    }
  }
  keep();
  for (int& v : p.values)
    if (v > 1000) v = -1;
  return p;
}

void KeyDecoder::feed(uint8_t b) {
  step(b);
  // Escapes held before a sequence that came to nothing come out now.
  if (state_ == State::Ground) flushHeldEscapes();
}

void KeyDecoder::step(uint8_t b) {
  switch (state_) {
    case State::Ground: ground(b); return;
    case State::Escape: escape(b); return;
    case State::Csi: csi(b); return;
    case State::CsiLinux: csiLinux(b); return;
    case State::Ss3: ss3(b); return;
    case State::Skip: skip(b); return;
    case State::Utf8: utf8(b); return;
    case State::Paste: paste(b); return;
  }
}

void KeyDecoder::ground(uint8_t b) {
  if (b == kEsc) {
    state_ = State::Escape;
  } else if (b == 127) {
    push(8);
  } else if (b == 0) {
    // Ctrl-Space: a lone 0 would be taken for the start of an extended key.
  } else if (b < 128) {
    push(b);
  } else if (!utf8_) {
    character(b);
  } else if (b >= 0xC2 && b <= 0xDF) {
    startUtf8(b & 0x1F, 1, 0x80);
  } else if (b >= 0xE0 && b <= 0xEF) {
    startUtf8(b & 0x0F, 2, 0x800);
  } else if (b >= 0xF0 && b <= 0xF4) {
    startUtf8(b & 0x07, 3, 0x10000);
  }
  // Any other byte cannot start a UTF-8 character: dropped.
}

void KeyDecoder::startUtf8(uint8_t lead, int continuations, char32_t minimum) {
  state_ = State::Utf8;
  codePoint_ = lead;
  utf8Left_ = continuations;
  utf8Min_ = minimum;
}

void KeyDecoder::escape(uint8_t b) {
  state_ = State::Ground;
  params_.clear();
  if (b == '[') {
    state_ = State::Csi;
  } else if (b == 'O') {
    state_ = State::Ss3;
  } else if (b >= '1' && b <= '9') {
    extended(static_cast<uint8_t>(scan::f1 + (b - '1')));  // Alt+1..Alt+9
  } else if (b == '0') {
    extended(scan::f10);  // Alt+0
  } else if (b == kEsc) {
    // Esc, then Esc again: the first comes out with what follows the
    // second, so that it never stands alone with a key behind it.
    ++heldEscapes_;
    state_ = State::Escape;
  } else {
    // Esc, then a key typed quickly after it.
    push(kEsc);
    ground(b);
  }
}

void KeyDecoder::csi(uint8_t b) {
  if (params_.empty() && b == '[') {
    state_ = State::CsiLinux;
  } else if ((b >= 0x40 && b <= 0x7E) || (b == '$' && !params_.empty())) {
    // A final byte; '$' after a number is rxvt's Shift variant of CSI n ~.
    state_ = State::Ground;
    csiFinal(b, parseSequenceParameters(params_));
  } else if (b >= 0x20 && b <= 0x3F) {
    holdParameter(b);
  } else {
    abandon(b);
  }
}

void KeyDecoder::csiLinux(uint8_t b) {
  if (b >= 'A' && b <= 'E') {
    state_ = State::Ground;
    extended(static_cast<uint8_t>(scan::f1 + (b - 'A')));
  } else {
    abandon(b);
  }
}

void KeyDecoder::ss3(uint8_t b) {
  if (b >= 0x40 && b <= 0x7E) {
    state_ = State::Ground;
    ss3Final(b, parseSequenceParameters(params_));
  } else if (b >= 0x30 && b <= 0x3F) {
    holdParameter(b);  // a modifier, as in ESC O 5 A
  } else {
    abandon(b);
  }
}

void KeyDecoder::skip(uint8_t b) {
  // The rest of a sequence far too long to be a key, up to its end.
  if (b < 0x20 || b >= 0x80) abandon(b);
  else if (b >= 0x40) state_ = State::Ground;
}

void KeyDecoder::utf8(uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    state_ = State::Ground;  // a broken character: dropped
    ground(b);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (b & 0x3F);
  if (--utf8Left_ > 0) return;
  state_ = State::Ground;
  if (codePoint_ >= utf8Min_ && codePoint_ <= 0x10FFFF && (codePoint_ < 0xD800 || codePoint_ > 0xDFFF))
    character(codePoint_);
}

void KeyDecoder::abandon(uint8_t b) {
  // Not a sequence after all: what was held is dropped; a control byte or a
  // byte of the upper half still counts on its own.
  state_ = State::Ground;
  if (b < 0x20 || b >= 0x80) ground(b);
}

void KeyDecoder::holdParameter(uint8_t b) {
  params_.push_back(static_cast<char>(b));
  if (params_.size() > kMaxSequence) state_ = State::Skip;
}

void KeyDecoder::csiFinal(uint8_t final, const SequenceParameters& p) {
  if (final == '~' && p.count == 1 && p[0] == kPasteStart) {
    flushHeldEscapes();
    state_ = State::Paste;
    pasted_.clear();
    return;
  }
  int key = -1;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    key = tildeKey(p[0]);
  } else if (p.count == 0 || (p.count >= 2 && p[0] == 1)) {
    key = letterKey(final);  // plain, or with a modifier: CSI 1;5A
  }
  if (key >= 0) extended(static_cast<uint8_t>(key));
}

void KeyDecoder::ss3Final(uint8_t final, const SequenceParameters& p) {
  int key = letterKey(final);
  if (key >= 0) {
    extended(static_cast<uint8_t>(key));
    return;
  }
  // The keypad in application mode.
  if (p.count > 0) return;
  if (final >= 'p' && final <= 'y') {
    push(static_cast<uint8_t>('0' + (final - 'p')));
    return;
  }
  switch (final) {
    case 'M': push(13); break;
    case 'j': push('*'); break;
    case 'k': push('+'); break;
    case 'l': push(','); break;
    case 'm': push('-'); break;
    case 'n': push('.'); break;
    case 'o': push('/'); break;
    default: break;
  }
}

// A bracketed paste: its bytes up to the sequence that ends it.
void KeyDecoder::paste(uint8_t b) {
  if (pasted_.size() < kMaxPasteBytes + kPasteEnd.size()) {
    pasted_.push_back(static_cast<char>(b));
  } else {
    // Far more than any field holds: only the end is looked for.
    pasted_.erase(kMaxPasteBytes, 1);
    pasted_.push_back(static_cast<char>(b));
  }
  if (pasted_.size() >= kPasteEnd.size() &&
      std::string_view(pasted_).substr(pasted_.size() - kPasteEnd.size()) == kPasteEnd) {
    pasted_.resize(pasted_.size() - kPasteEnd.size());
    endPaste();
  }
}

std::string pastedText(std::string_view bytes, bool utf8) {
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    const char32_t u = utf8 ? cp437::nextUtf8(bytes, i) : static_cast<uint8_t>(bytes[i++]);
    if (u == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    if (u == '\r' || u == '\n' || u == '\t') {
      if (i < bytes.size()) text.push_back(' ');
      continue;
    }
    if (u < 32 || u == 127) continue;
    const int c = u < 128 ? static_cast<int>(u) : cp437::fromUnicode(u);
    if (c >= 32) text.push_back(static_cast<char>(c));
  }
  return text;
}

void KeyDecoder::endPaste() {
  state_ = State::Ground;
  Input in;
  in.pasted = true;
  in.text = pastedText(pasted_, utf8_);
  pasted_.clear();
  queue(std::move(in));
}

void KeyDecoder::timeout() {
  if (state_ == State::Paste) {
    // The end of the paste never came: what did come is the paste.
    endPaste();
    return;
  }
  switch (state_) {
    case State::Escape: push(kEsc); break;
    case State::Csi:
    case State::Ss3:
      // Esc and then [ or O typed by hand, not a sequence cut short.
      if (params_.empty()) {
        push(kEsc);
        push(state_ == State::Csi ? '[' : 'O');
      }
      break;
    default: break;
  }
  state_ = State::Ground;
  params_.clear();
  flushHeldEscapes();
}

}  // namespace platform
