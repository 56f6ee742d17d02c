/*
 * Starts the flag as false: no summary is due at launch.
 */
#include "prizes/RewardGiver.h"

bool RewardGiver::previousGameWasTrackGame = false;
