#pragma once
// Reporting a run-time error and starting the main loop afresh.
#include <cstdint>
#include <string>

#include "platform/run_time_error.h"

std::string hexWord(uint16_t value);
std::string errorMessage(uint16_t code);
// The red report window of an error, up to the answer to " Press ENTER: ".
void reportRunTimeError(const platform::RunTimeError& error);
// Runs the main loop until the user leaves through the exit screen,
// reporting every run-time error and restarting the loop after it.
void runUnderRecovery();
