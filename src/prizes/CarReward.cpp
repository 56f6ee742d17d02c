/*
 * Returns one fixed text whichever car is held, so the description reveals no name.
 */
#include "prizes/CarReward.h"

std::string CarReward::GetDescription() const { return "a vehicle"; }
