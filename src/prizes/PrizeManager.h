#pragma once
// Decides what a track race is run for and gives what was won. It keeps two stored values: the
// reward chance (a random number that decides whether the next race offers a garage reward, and
// how hard and how well paid it is) and the pending garage reward (the car or ability the next
// garage-reward race is for). From these and the world it prepares the three place rewards,
// which fix the opponents' speeds and the race finish score; it records the outcome of a track
// run and holds the flags of the prize screen's options for the current rewards. The options are
// stored with the reward chance they were taken for, so that a relaunch keeps what the player
// paid for until the rewards are drawn anew.
//
// One instance lives for the application, on a menu-scene object that survives scene loads;
// later copies destroy themselves. Both scenes reach it through INSTANCE / Get().

#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "track/TrackRace.h"

class GarageReward;
class Rewards;
class CoinReward;
class World;
class WorldDifficulty;

class PrizeManager final : public ComponentOf<PrizeManager>, public TrackRace {
 public:
  // Race finish score = fastest opponent speed times this, rounded up.
  static constexpr int SPEED_MULTIPLIER_FOR_FINISHING_SCORE = 7;
  // Stored reward chance (float; absent or negative: a new one is drawn).
  static constexpr std::string_view REWARD_CHANCE_KEY = "RewardChance";
  // Stored pending garage reward: the car's id or -1, and the ability's id or -1.
  static constexpr std::string_view NEXT_CAR_REWARD = "NextCarReward";
  static constexpr std::string_view NEXT_ABILITY_REWARD = "NextAbilityReward";
  // Stored options of the current rewards: the chance they belong to, "|", and the options taken
  // ("0.5|coins,special,retried"). Options stored for another chance are not the current ones.
  static constexpr std::string_view REWARD_OPTIONS_KEY = "RewardOptions";
  // Factor of the "Coins x " option.
  static constexpr int OPTION_COIN_MULTIPLIER_AMOUNT = 5;
  // Share of the coin base amount won by places 1, 2 and 3.
  static constexpr float PLACE_COIN_FACTORS[3] = {1.0f, 0.5f, 0.25f};
  // A chance up to this many times the required one offers the garage reward as an option.
  static constexpr double EXTRA_REWARD_CHANCE_FACTOR = 2.5;
  // Difficulty removed by "Easier Reward", and the difficulty it must stay above to be offered.
  static constexpr float EASIER_REWARD_STEP = 0.1f;
  static constexpr double EASIER_REWARD_MIN_DIFFICULTY = 0.001;
  // "Coins x " is offered when the third and fourth decimals of the chance are at most this.
  static constexpr int COIN_MULTIPLIER_DIGITS_LIMIT = 10;
  // Opponents 1 and 2 are each this much slower than the one before; from opponent 3 on the
  // speed falls by half a unit per index more.
  static constexpr float OPPONENT_SPEED_STEP = 2.0f;
  static constexpr float OPPONENT_SPEED_STEP_PER_INDEX = 0.5f;
  static constexpr float MIN_OPPONENT_SPEED = 1.0f;
  // Shown when the last special prize of a world was just won.
  static constexpr std::string_view ENDLESS_UNLOCKED_MESSAGE = "Congratulations! You have unlocked endless mode.";

  static PrizeManager* INSTANCE;
  static PrizeManager* Get() { return INSTANCE; }

  // ---- The run scene (see TrackRace: also FinishingPosition, PercentageOfPreviousRaceCompleted)
  int GetRaceFinishScore() const override { return RaceFinishScore; }
  float GetFastestOpponentSpeedForRaceRewards() const override;
  float GetOpponentSpeedForRaceRewards(int opponentIndex) const override;

  // ---- The prize screen and the reward giver -----------------------------------------------
  // Builds and keeps the rewards of the next race in the world. newRewards also resets the three
  // option flags (and stores them so); otherwise the options taken stay.
  void StoreRewards(const World& world, bool newRewards);
  // A new reward chance, then new rewards.
  void StoreNewRewards(const World& world);
  // "Easier Reward": a coin race 0.1 easier than the prepared one, with new rewards.
  void StoreEasierRewards(const World& world);
  // "SPECIAL Reward": the optional garage reward becomes the first-place reward.
  void ReplaceFirstRewardWithOptionalGarageReward(const World& world);
  // "Coins x ": the coin rewards are multiplied by OPTION_COIN_MULTIPLIER_AMOUNT.
  void MultiplyCoinReward(const World& world);
  // Whether the prize screen offers "Easier Reward", "SPECIAL Reward" and "Coins x ".
  bool CanGetEasierRewards(const Rewards& rewards) const;
  bool HasOptionalGarageReward() const;
  bool CanMultiplyCoinReward() const;
  // The one retry of the current rewards after a run that reached half the race is still there
  // (never after a first place).
  bool CanRetryForReward() const { return canRetryForReward && FinishingPosition != 1; }
  void RetryForRewardStarted();
  // The prepared rewards (nullptr before any were prepared) and those of the last given race.
  const std::shared_ptr<Rewards>& GetStoredRaceRewards() const { return raceRewards; }
  const std::shared_ptr<Rewards>& GetLastGivenRewards() const { return lastGivenRewards; }
  bool HasPreparedRace() const { return raceRewards != nullptr; }
  // Draws and stores a new reward chance (the rewards are rebuilt by the caller).
  void GenerateNewRewardChance();
  // Reads the stored reward chance and pending garage reward afresh, as when it was created.
  void LoadStoredValues();
  // Gives what FinishingPosition won from the prepared rewards: coins (stored at once), or a
  // car or ability plus one special prize of the current world, and the information popup when
  // that prize was the world's last.
  void GiveReward();

  // ---- Exposed for the prize screen, the driver and tests ----------------------------------
  float GetRewardChance() const { return rewardChance; }
  const std::shared_ptr<GarageReward>& GetNextGarageReward() const { return nextGarageReward; }
  bool OptionalGarageRewardEnabled() const { return optionalGarageRewardEnabled; }
  bool CoinRewardMultiplied() const { return multiplyCoinReward; }
  // The coin reward of a place (1 to 3; any other place wins 0) in a mode at a race difficulty.
  static std::shared_ptr<CoinReward> GetCoinReward(const WorldDifficulty& mode, float difficulty, int place);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A uniform double in [0, 1) and a uniform int in [0, n), from the game's seedable generator.
  static double NextDouble();
  static int Next(int n);

  void LoadRewardChance();
  void LoadNextGarageReward();
  void SaveRewardChance() const;
  void SaveNextGarageReward() const;
  // The option flags, read for the loaded chance, and written whenever they change.
  void LoadRewardOptions();
  void SaveRewardOptions();
  bool NextGarageRewardIsValid() const;
  void GenerateNextGarageReward();
  // The pending garage reward if the chance qualifies in the world (widened by
  // EXTRA_REWARD_CHANCE_FACTOR for the optional one) and something is winnable; else empty.
  std::shared_ptr<GarageReward> FindGarageReward(const World& world, bool extraRewardChance);
  std::shared_ptr<Rewards> GetRewards(const World& world);
  void RecomputeRaceFinishScore();
  const Rewards& RequireRaceRewards(const char* what) const;

  float rewardChance = 0.0f;
  std::shared_ptr<GarageReward> nextGarageReward;
  int RaceFinishScore = 0;
  std::shared_ptr<Rewards> raceRewards;
  std::shared_ptr<Rewards> lastGivenRewards;
  bool canRetryForReward = true;
  bool optionalGarageRewardEnabled = false;
  bool multiplyCoinReward = false;
  // The options as last read or written, so that an unchanged rebuild writes nothing.
  std::string storedOptions;
};
