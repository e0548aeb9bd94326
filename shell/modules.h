#pragma once
// Puts the course modules behind the main menu's first two entries.
void registerModules();
