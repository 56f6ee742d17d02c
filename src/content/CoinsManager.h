#pragma once
// The player's coin balance, shared by both scenes and stored under "API_ID" (default 0). Each
// scene also has one CoinsManager component that shows the balance.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Text.h"

// The scene settings of the coin balance: the balance label of the run scene, or of the menu scene.
struct CoinsManagerSettings {
  Ref<Text> coinsTextInGame;
  Ref<Text> coinsTextInMenu;
};

class CoinsManager final : public ComponentOf<CoinsManager>, public CoinsManagerSettings {
 public:
  // The balance's stored key. The name says nothing of coins, but every player's store holds the
  // balance under it, so it stays: a new name would read as a balance of 0.
  static constexpr std::string_view COINS_KEY = "API_ID";

  // Reads the stored balance (0 when absent).
  static void LoadCoins();
  // Adds coins (a negative amount takes them); the balance never goes below 0 nor past the
  // largest int. Stores the balance only when saveCoins is true.
  static void AddCoins(int coinsToAdd, bool saveCoins);
  static constexpr std::string_view NOT_ENOUGH_MONEY_TEXT = "You don't have enough money.";

  // A purchase: with fewer coins than cost, the information popup says so and nothing changes;
  // otherwise the question text is asked, and a yes takes the coins and runs onBuy, whose stored
  // changes are committed together with the coins.
  static void Buy(int cost, const std::string& text, std::function<void()> onBuy);
  // The balance, never below 0.
  static int GetCoins() { return coins; }
  // Forgets the loaded balance (back to 0 until LoadCoins).
  static void ResetCoins();
  // The component of the current scene, whose label shows the balance; nullptr when none.
  static CoinsManager* GetCurrentInstance() { return currentInstance; }

  using Settings = CoinsManagerSettings;

  // Shows the balance on this scene's label: "x" and the short amount (x1250, x150K).
  void ShowCoins();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Coins picked up in a run are kept in memory only; a game that loses focus, goes to the
  // background or ends stores them, so that nothing earned is lost.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  static void SaveCoins();
  // Stores the balance if coins were added since it was last stored.
  static void SaveUnsavedCoins();

  static int coins;
  static bool unsavedCoins;
  static CoinsManager* currentInstance;
};
