#pragma once
// The game's static state (Global, the content tables, the managers' instances) back to a fresh
// start, as at application launch: for each test and for the driver's restart.

void ResetGameState();
