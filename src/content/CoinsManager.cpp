#include "content/CoinsManager.h"

#include <limits>
#include <string>

#include "content/Popups.h"
#include "helpers/Misc.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/StaticState.h"

int CoinsManager::coins = 0;
CoinsManager* CoinsManager::currentInstance = nullptr;
bool CoinsManager::unsavedCoins = false;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &CoinsManager::ResetCoins);
}  // namespace

void CoinsManager::LoadCoins() {
  const int stored = PlayerPrefs::GetInt(COINS_KEY, 0);
  if (stored < 0) {
    Log::Warning("Store: the coin balance " + std::to_string(stored) + " is below 0; starting from 0");
    coins = 0;
    return;
  }
  coins = stored;
}

void CoinsManager::AddCoins(int coinsToAdd, bool saveCoins) {
  // Summed in 64 bits: a large prize on a large balance must not wrap around to a debt.
  const long long sum = static_cast<long long>(coins) + coinsToAdd;
  if (sum < 0) {
    coins = 0;
  } else if (sum > std::numeric_limits<int>::max()) {
    coins = std::numeric_limits<int>::max();
  } else {
    coins = static_cast<int>(sum);
  }
  if (currentInstance) currentInstance->ShowCoins();
  if (saveCoins) {
    SaveCoins();
  } else {
    unsavedCoins = true;
  }
}

void CoinsManager::Buy(int cost, const std::string& text, std::function<void()> onBuy) {
  if (coins < cost) {
    Popups::ShowInfo(std::string(NOT_ENOUGH_MONEY_TEXT));
    return;
  }
  // The balance is not compared again on yes: nothing else spends coins while the question is open.
  Popups::AskYesNo(text, [cost, onBuy = std::move(onBuy)] {
    // The payment and what it buys are stored in one commit: a game ended between them would
    // otherwise keep the coins paid and lose the thing bought.
    PlayerPrefs::Transaction purchase;
    AddCoins(-cost, true);
    if (onBuy) onBuy();
  });
}

void CoinsManager::SaveCoins() {
  PlayerPrefs::SetInt(COINS_KEY, coins);
  unsavedCoins = false;
}

void CoinsManager::SaveUnsavedCoins() {
  if (unsavedCoins) SaveCoins();
}

void CoinsManager::ResetCoins() {
  coins = 0;
  unsavedCoins = false;
  currentInstance = nullptr;
}

void CoinsManager::ShowCoins() {
  Text* label = coinsTextInGame.Get() ? coinsTextInGame.Get() : coinsTextInMenu.Get();
  if (label) label->SetText("x" + Misc::AmountToString(coins));
}

void CoinsManager::Awake() { currentInstance = this; }

void CoinsManager::Start() {
  ShowCoins();
  SaveCoins();
}

void CoinsManager::OnDestroy() {
  // The scene is going (a scene load or the end of the game): keep what the run picked up.
  SaveUnsavedCoins();
  if (currentInstance == this) currentInstance = nullptr;
}

void CoinsManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) SaveUnsavedCoins();
}

void CoinsManager::OnApplicationPause(bool paused) {
  if (paused) SaveUnsavedCoins();
}
