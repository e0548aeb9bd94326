#pragma once
// Reporting a run-time error and starting the main loop afresh.
#include <cstdint>
#include <source_location>
#include <string>

#include "platform/core/run_time_error.h"

// The run-time error for memory that has run out: the heap overflow, placed
// where it was caught.
platform::RunTimeError heapOverflow(std::source_location where = std::source_location::current());
// The red report window of an error, up to the answer to " Press ENTER: ".
void reportRunTimeError(const platform::RunTimeError& error);
// Runs the main loop until the user leaves through the exit screen,
// reporting every run-time error and restarting the loop after it.
void runUnderRecovery();
