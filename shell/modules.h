#pragma once
// Puts the three modules behind the main menu's first three entries, and the
// maintenance work behind the course modules' F5, F6 and F7.
void registerModules();
