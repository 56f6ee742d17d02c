/*
 * Scales a coin amount within the int range and words it for the player.
 */
#include "prizes/CoinReward.h"

#include <cstdint>
#include <limits>

#include "helpers/Misc.h"

void CoinReward::MultiplyAmount(int multiplier) {
  // Widened before multiplying: 1,000,000,000 times 5 would overflow an int.
  const std::int64_t product = static_cast<std::int64_t>(Amount) * multiplier;
  if (product > std::numeric_limits<int>::max()) {
    Amount = std::numeric_limits<int>::max();
  } else if (product < std::numeric_limits<int>::min()) {
    Amount = std::numeric_limits<int>::min();
  } else {
    Amount = static_cast<int>(product);
  }
}

std::string CoinReward::GetDescription() const { return Misc::FormatNumber(Amount) + " coins"; }
