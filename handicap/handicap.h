#pragma once
// The personal handicap calculator: the player's file of the last 20 rounds,
// entering, browsing and changing rounds, and the handicap worked out from
// the lowest differentials, under the module's own menu.

// The module, from asking for the player to the confirmed Esc; returns with
// the screen cleared.
void runHandicapModule();
