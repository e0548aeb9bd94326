#pragma once
// A player's file: 22 records of 15 bytes. Slot 0 is not used, slots 1..20
// hold the rounds (or are empty), slot 21 is the header of the ring of 20
// slots. Integers are little-endian. Everything here is pure: bytes in,
// records and header values out, no file and no screen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/counted_string.h"
#include "formats/int16.h"

constexpr int kSlotSize = 15;
constexpr int kRingSlots = 20;
constexpr int kHeaderSlot = 21;
constexpr int kPlayerFileSlots = 22;
constexpr int kPlayerFileBytes = kPlayerFileSlots * kSlotSize;  // 330

struct ScoreRecord {
  CountedString<8> roundDate;  // as typed, any text of up to 8 characters
  Int16LE score;
  Int16LE courseRating;
  Int16LE differential;  // score - courseRating
};
static_assert(sizeof(ScoreRecord) == kSlotSize);
static_assert(offsetof(ScoreRecord, roundDate) == 0);
static_assert(offsetof(ScoreRecord, score) == 9);
static_assert(offsetof(ScoreRecord, courseRating) == 11);
static_assert(offsetof(ScoreRecord, differential) == 13);

struct PlayerHeader {
  uint8_t unused[9];    // an empty text in a new file; not significant
  Int16LE nextSlot;     // 1..20: the slot the next round goes into
  Int16LE nextRound20;  // one more than the rounds stored, at most 20
  Int16LE nextRound21;  // one more than the rounds stored, at most 21
};
static_assert(sizeof(PlayerHeader) == kSlotSize);
static_assert(offsetof(PlayerHeader, nextSlot) == 9);
static_assert(offsetof(PlayerHeader, nextRound20) == 11);
static_assert(offsetof(PlayerHeader, nextRound21) == 13);

// The header values the module works with.
struct RingHeader {
  int16_t nextSlot = 1;
  int16_t nextRound20 = 1;
  int16_t nextRound21 = 1;
  int count() const { return nextRound21 - 1; }  // rounds stored
  bool operator==(const RingHeader&) const = default;
};

// Slots 1..20 at indexes 1..20 (index 0 unused).
using ScoreTable = std::array<ScoreRecord, kRingSlots + 1>;

// The empty slot: date exactly one blank, numbers 0.
ScoreRecord emptyScoreRecord();
// The program reads which slots hold rounds from the header; this test is
// for whatever checks a file's slots themselves (the tests, the fuzz target).
bool isEmptySlot(const ScoreRecord& r);

// The header values of slot 21, or none when they cannot describe the ring
// (nextSlot outside 1..20, nextRound21 outside 1..21) or are none this
// module writes: with fewer than 20 rounds, nextSlot other than nextRound21,
// or nextRound20 other than nextRound21 or one less. Such a file is damaged.
// In a full ring nextRound20 is carried as stored.
std::optional<RingHeader> decodeHeader(const PlayerHeader& header);
// The header record with the values put in; its first 9 bytes as in `buffer`.
// nextRound20 above 19 is stored as 20.
PlayerHeader encodeHeader(const PlayerHeader& buffer, RingHeader values);

struct PlayerFileContents {
  ScoreTable slots{};
  RingHeader header;
};
// The whole file: none when it is shorter than 330 bytes or its header is
// damaged. Bytes after the 330th are not read.
std::optional<PlayerFileContents> decodePlayerFile(std::span<const uint8_t> bytes);
// The bytes of a new file: the empty record in slots 0..20 and the header
// 1, 1, 1 after an empty text.
std::array<uint8_t, kPlayerFileBytes> newPlayerFileBytes();

// The slots that hold the rounds stored, oldest first: 1..count while fewer
// than 20 are stored, else round the ring from nextSlot, which holds the
// oldest.
std::vector<int> slotsOldestFirst(RingHeader h);
// Puts the table's slots 1..20 and the header values into the bytes of a
// whole file, leaving slot 0 and the header's first 9 bytes as they are.
void encodePlayerFile(const PlayerFileContents& contents, std::span<uint8_t, kPlayerFileBytes> bytes);

// A round as the score form stores it: the differential is the score less
// the course rating.
ScoreRecord scoreRecordOf(const std::string& date, int score, int rating);
// Stores the round in slot nextSlot and moves the header on, as the score
// form adds a round.
void addRound(PlayerFileContents& file, const ScoreRecord& round);

// The header after one more round was stored in slot nextSlot: nextSlot goes
// round the ring, nextRound21 stops at 21, nextRound20 at 20.
RingHeader afterAddingRound(RingHeader h);

// Takes the round out of this slot (1..20): the slots after it move up one
// place in their order and slot 20 becomes empty. Only that slot goes: a
// round whose date was typed as one blank looks like an empty slot but is
// a round of the count all the same.
void removeSlot(ScoreTable& table, int slot);

struct DeletionResult {
  RingHeader header;
  int cursorSlot;  // the slot to show next (0 when no round is left)
};
// Deletes the round in cursorSlot (1..count) from the table and compacts it.
// nextRound20 and nextRound21 go down by one (so a full ring gives 20, 19,
// 20); the last round gone, the header is a new file's, 1, 1, 1.
DeletionResult deleteRound(ScoreTable& table, RingHeader h, int cursorSlot);

// The file name of a player: the first four characters of the name and the
// four after its first blank, blanks removed, and ".dat". A name of nothing
// but blanks becomes the placeholder name with "needname.dat".
struct PlayerFileName {
  std::string playerName;
  std::string fileName;
};
PlayerFileName makePlayerFileName(const std::string& playerName);
std::string removeBlanks(const std::string& text);
// False for a name holding a character no DOS file name may hold
// (/ \ : * ? " < > | and control characters): such a name would reach
// outside the working directory or name no file at all.
bool isDosFileName(const std::string& name);
