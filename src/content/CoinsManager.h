#pragma once
// The player's coin balance, shared by both scenes and stored under "API_ID" (default 0). Each
// scene also has one CoinsManager component that shows the balance.

#include <string_view>

#include "platform/Component.h"

class CoinsManager final : public ComponentOf<CoinsManager> {
 public:
  static constexpr std::string_view COINS_KEY = "API_ID";

  // Reads the stored balance (0 when absent).
  static void LoadCoins();
  // Adds coins (a negative amount takes them); the balance never goes below 0 nor past the
  // largest int. Stores the balance only when saveCoins is true.
  static void AddCoins(int coinsToAdd, bool saveCoins);
  // The balance, never below 0.
  static int GetCoins() { return coins; }
  // Forgets the loaded balance (back to 0 until LoadCoins).
  static void ResetCoins();

 private:
  static void SaveCoins();

  static int coins;
};
