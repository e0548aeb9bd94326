#pragma once
// A course-database module started on a database file made of fuzz input,
// with the module's default colour file beside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "coursedb/profile.h"

namespace fuzz {

// Writes the colour file and `file` as the profile's database, starts the
// module on them and draws its screen. Raises what the module's start-up
// raises.
void startModuleOn(const DatabaseProfile& profile, const std::string& file);
// Closes the database and clears the module's state.
void endModule();

// The first byte steers (bit 0: edit the first record; bits 1..7: how many
// fields to pass before Esc), the rest is the database file: the module
// started on it, every record (up to 64) read, tested and shown on the form.
void runRecordsOf(const DatabaseProfile& profile, const uint8_t* data, size_t size);

}  // namespace fuzz
