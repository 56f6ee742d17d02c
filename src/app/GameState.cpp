/*
 * Resets the game's static state through StaticState's GAME group.
 */
#include "app/GameState.h"

#include "platform/StaticState.h"

void ResetGameState() { StaticState::ResetAll(StaticState::GAME); }
