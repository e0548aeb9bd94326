#include "formats/player_file.h"

#include <algorithm>
#include <cstring>

ScoreRecord emptyScoreRecord() {
  ScoreRecord r{};
  r.roundDate.set(" ");
  return r;
}

bool isEmptySlot(const ScoreRecord& r) { return r.roundDate.length == 1 && r.roundDate.chars[0] == ' '; }

std::optional<RingHeader> decodeHeader(const PlayerHeader& header) {
  RingHeader h;
  h.nextSlot = header.nextSlot.get();
  h.nextRound20 = header.nextRound20.get();
  h.nextRound21 = header.nextRound21.get();
  if (h.nextSlot < 1 || h.nextSlot > kRingSlots) return std::nullopt;
  if (h.nextRound21 < 1 || h.nextRound21 > kRingSlots + 1) return std::nullopt;
  // Until the ring is full the rounds fill slots 1..count and the next one
  // goes into the slot after them. nextRound20 is one more than the count,
  // or the count itself once a round was deleted from a full ring (both
  // numbers go down by one there, from 20 and 21).
  if (h.count() < kRingSlots) {
    if (h.nextSlot != h.nextRound21) return std::nullopt;
    if (h.nextRound20 != h.nextRound21 && h.nextRound20 != h.nextRound21 - 1) return std::nullopt;
  }
  return h;
}

PlayerHeader encodeHeader(const PlayerHeader& buffer, RingHeader values) {
  PlayerHeader out = buffer;
  if (values.nextRound20 > 19) values.nextRound20 = 20;
  out.nextSlot.set(values.nextSlot);
  out.nextRound20.set(values.nextRound20);
  out.nextRound21.set(values.nextRound21);
  return out;
}

std::optional<PlayerFileContents> decodePlayerFile(std::span<const uint8_t> bytes) {
  if (bytes.size() < static_cast<size_t>(kPlayerFileBytes)) return std::nullopt;
  PlayerHeader header;
  std::memcpy(&header, bytes.data() + kHeaderSlot * kSlotSize, kSlotSize);
  std::optional<RingHeader> values = decodeHeader(header);
  if (!values) return std::nullopt;
  PlayerFileContents contents;
  contents.header = *values;
  for (int slot = 1; slot <= kRingSlots; ++slot)
    std::memcpy(&contents.slots[slot], bytes.data() + slot * kSlotSize, kSlotSize);
  return contents;
}

std::array<uint8_t, kPlayerFileBytes> newPlayerFileBytes() {
  std::array<uint8_t, kPlayerFileBytes> bytes{};
  const ScoreRecord empty = emptyScoreRecord();
  for (int slot = 0; slot < kHeaderSlot; ++slot) std::memcpy(bytes.data() + slot * kSlotSize, &empty, kSlotSize);
  // Slot 0 holds an empty record too; the header's first 9 bytes an empty text.
  const PlayerHeader header = encodeHeader(PlayerHeader{}, RingHeader{});
  std::memcpy(bytes.data() + kHeaderSlot * kSlotSize, &header, kSlotSize);
  return bytes;
}

std::vector<int> slotsOldestFirst(RingHeader h) {
  std::vector<int> slots;
  const int count = std::clamp(h.count(), 0, kRingSlots);
  const int first = count == kRingSlots ? h.nextSlot : 1;
  for (int i = 0; i < count; ++i) slots.push_back((first - 1 + i) % kRingSlots + 1);
  return slots;
}

void encodePlayerFile(const PlayerFileContents& contents, std::span<uint8_t, kPlayerFileBytes> bytes) {
  for (int slot = 1; slot <= kRingSlots; ++slot)
    std::memcpy(bytes.data() + slot * kSlotSize, &contents.slots[slot], kSlotSize);
  PlayerHeader buffer;
  std::memcpy(&buffer, bytes.data() + kHeaderSlot * kSlotSize, kSlotSize);
  const PlayerHeader header = encodeHeader(buffer, contents.header);
  std::memcpy(bytes.data() + kHeaderSlot * kSlotSize, &header, kSlotSize);
}

RingHeader afterAddingRound(RingHeader h) {
  h.nextSlot = static_cast<int16_t>(h.nextSlot + 1 > kRingSlots ? 1 : h.nextSlot + 1);
  h.nextRound20 = static_cast<int16_t>(h.nextRound20 + 1 > 19 ? 20 : h.nextRound20 + 1);
  h.nextRound21 = static_cast<int16_t>(h.nextRound21 + 1 > kRingSlots ? kRingSlots + 1 : h.nextRound21 + 1);
  return h;
}

ScoreRecord scoreRecordOf(const std::string& date, int score, int rating) {
  ScoreRecord r{};
  r.roundDate.set(date);
  r.score.set(score);
  r.courseRating.set(rating);
  r.differential.set(score - rating);
  return r;
}

void addRound(PlayerFileContents& file, const ScoreRecord& round) {
  file.slots[static_cast<size_t>(file.header.nextSlot)] = round;
  file.header = afterAddingRound(file.header);
}

void removeSlot(ScoreTable& table, int slot) {
  std::move(table.begin() + slot + 1, table.end(), table.begin() + slot);
  table[kRingSlots] = emptyScoreRecord();
}

DeletionResult deleteRound(ScoreTable& table, RingHeader h, int cursorSlot) {
  // A full ring whose next slot is not slot 1 holds its oldest round in
  // nextSlot and its newest just before it. It is first turned so that the
  // oldest round stands in slot 1: after the deletion the rounds fill slots
  // 1..19 from oldest to newest, the next round goes into the free slot 20
  // and, once the ring is full again, the one after it replaces slot 1, the
  // oldest. The round shown keeps its place in the order.
  const bool wrapped = h.count() == kRingSlots && h.nextSlot != 1;
  if (wrapped) {
    const int shift = h.nextSlot - 1;
    std::rotate(table.begin() + 1, table.begin() + 1 + shift, table.end());
    cursorSlot = (cursorSlot - 1 - shift + kRingSlots) % kRingSlots + 1;
  }
  removeSlot(table, cursorSlot);
  const auto oldNextSlot = static_cast<int16_t>(wrapped ? kRingSlots + 1 : h.nextSlot);
  h.nextRound20 = static_cast<int16_t>(h.nextRound20 - 1);
  h.nextRound21 = static_cast<int16_t>(h.nextRound21 - 1);
  h.nextSlot = static_cast<int16_t>(oldNextSlot - 1 < 1 ? h.nextRound21 : oldNextSlot - 1);
  // With the last round gone the file is as a new one, 1, 1, 1: the browser
  // writes that header next, and one written before it would say nothing
  // more (a nextRound20 of 0 counts no round either).
  if (h.count() == 0) h = RingHeader{};
  if (--cursorSlot == 0) cursorSlot = h.count();
  return {h, cursorSlot};
}

std::string removeBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

PlayerFileName makePlayerFileName(const std::string& playerName) {
  if (removeBlanks(playerName).empty()) return {" Please Exit and RE-ENTER your name ", "needname.dat"};
  const std::string first = playerName.substr(0, 4);
  const size_t blank = playerName.find(' ');
  const size_t secondStart = blank == std::string::npos ? 0 : blank + 1;
  const std::string second = playerName.substr(secondStart, 4);
  return {playerName, removeBlanks(first + second + ".dat")};
}

bool isDosFileName(const std::string& name) {
  for (unsigned char c : name) {
    if (c < 32 || c == 127) return false;
    if (std::strchr("/\\:*?\"<>|", static_cast<char>(c))) return false;
  }
  return !name.empty();
}
