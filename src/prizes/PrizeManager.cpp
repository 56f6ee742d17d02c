/*
 * Turns one stored random chance into the rewards of the next race and pays out what was won. The
 * chance, the pending garage reward and three option flags are the shared state. StoreRewards
 * builds a fresh bundle from them, so an option method sets its flag first and rebuilds
 * afterwards. The opponents' speeds and the finish score are read from that bundle, and they and
 * GiveReward throw std::logic_error until one has been prepared.
 */
#include "prizes/PrizeManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "content/CarData.h"
#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/Popups.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "helpers/Misc.h"
#include "helpers/SceneInstance.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "prizes/CarReward.h"
#include "prizes/CoinReward.h"
#include "prizes/Rewards.h"
#include "prizes/VehicleAbilityReward.h"

PrizeManager* PrizeManager::INSTANCE = nullptr;

namespace {
// The resolution of a drawn chance: 2^24 steps, so that every value is exact in a float and
// below 1.
constexpr int CHANCE_STEPS = 1 << 24;
// Marks an empty half of the stored car and ability pair. It is also the default for a missing
// key, so both cases read as no pending reward.
constexpr int NO_ITEM = -1;
// Lies outside the range of a drawn chance, so LoadRewardChance can treat a missing value and a
// negative one alike.
constexpr float ABSENT_CHANCE = -1.0f;
}  // namespace

// The cast comes before the division, because dividing the two integers would give 0 for every
// draw. A draw of 8388608 gives 0.5.
double PrizeManager::NextDouble() { return static_cast<double>(Random::Range(0, CHANCE_STEPS)) / CHANCE_STEPS; }

// n must be positive; GenerateNextGarageReward handles an empty pool before it draws.
int PrizeManager::Next(int n) { return Random::Range(0, n); }

// ---- Lifecycle -----------------------------------------------------------------------------

void PrizeManager::Awake() {
  // The first instance stays. A later copy returns before it publishes itself or loads anything,
  // so the values of the running game are not disturbed.
  if (INSTANCE && INSTANCE != this) {
    SceneObject::Destroy(GetSceneObject());
    return;
  }
  SceneInstance<PrizeManager>::Publish(this);
  SetCurrent(this);
  SceneObject::DontDestroyOnLoad(GetSceneObject());
  LoadStoredValues();
}

void PrizeManager::LoadStoredValues() {
  // The chance must come before the options, which are matched against its text after it has been
  // clamped or redrawn.
  LoadRewardChance();
  LoadNextGarageReward();
  LoadRewardOptions();
}

void PrizeManager::OnDestroy() {
  // A duplicate destroyed by Awake also ends here. Without this test it would withdraw the
  // instance that is still in use.
  if (INSTANCE != this) return;
  SceneInstance<PrizeManager>::Withdraw(this);
  SetCurrent(nullptr);
}

// ---- Stored values -------------------------------------------------------------------------

void PrizeManager::LoadRewardChance() {
  float stored = PlayerPrefs::GetFloat(REWARD_CHANCE_KEY, ABSENT_CHANCE);
  // NaN is neither below 0 nor above 1, so it would slip through both range tests below. Infinity
  // is redrawn too, not cut to 1.
  if (!std::isfinite(stored)) {
    Log::Warning("Prizes: the stored reward chance is not a number; a new one is drawn");
    stored = ABSENT_CHANCE;
  }
  if (stored < 0.0f) {
    // This saves the chance itself, hence the early return. Options stored for the old chance no
    // longer match afterwards.
    GenerateNewRewardChance();
    return;
  }
  // The easier rewards raise the chance up to 1 at most; a larger stored one is damaged.
  if (stored > 1.0f) {
    Log::Warning("Prizes: the stored reward chance " + std::to_string(stored) + " is above 1; 1 is used");
    stored = 1.0f;
  }
  rewardChance = stored;
  // Written back even when nothing changed, so that a clamped value replaces the damaged one in
  // the store.
  SaveRewardChance();
}

void PrizeManager::LoadNextGarageReward() {
  // Cleared first, so that a reload with nothing stored does not keep the reward held before.
  nextGarageReward = nullptr;
  const int carId = PlayerPrefs::GetInt(NEXT_CAR_REWARD, NO_ITEM);
  if (carId != NO_ITEM) {
    if (CarData* car = CarData::GetCarData(carId)) {
      nextGarageReward = std::make_shared<CarReward>(*car);
    } else {
      Log::Warning("Prizes: the stored car reward " + std::to_string(carId) + " names no car; it is dropped");
    }
  }
  // A stored ability wins over a stored car.
  const int abilityId = PlayerPrefs::GetInt(NEXT_ABILITY_REWARD, NO_ITEM);
  if (abilityId != NO_ITEM) {
    if (VehicleAbility* ability = VehicleAbility::GetAbility(abilityId)) {
      nextGarageReward = std::make_shared<VehicleAbilityReward>(*ability);
    } else {
      // A dropped id stays in the store until the pair is next saved. With no reward held,
      // FindGarageReward draws another once the chance qualifies.
      Log::Warning("Prizes: the stored ability reward " + std::to_string(abilityId) + " names no ability; it is dropped");
    }
  }
}

void PrizeManager::SaveRewardChance() const { PlayerPrefs::SetFloat(REWARD_CHANCE_KEY, rewardChance); }

void PrizeManager::SaveNextGarageReward() const {
  int carId = NO_ITEM;
  int abilityId = NO_ITEM;
  // A reward that is no longer winnable is saved as -1 in both keys, the same as no reward.
  // Otherwise one of the two casts succeeds and the other id stays -1.
  if (NextGarageRewardIsValid()) {
    if (const auto* car = dynamic_cast<const CarReward*>(nextGarageReward.get())) carId = car->GetCarData().GetCarId();
    if (const auto* ability = dynamic_cast<const VehicleAbilityReward*>(nextGarageReward.get())) abilityId = ability->GetAbility().GetId();
  }
  // A pair: one of the two written alone could leave a car and an ability pending at once.
  PlayerPrefs::Transaction pair;
  PlayerPrefs::SetInt(NEXT_CAR_REWARD, carId);
  PlayerPrefs::SetInt(NEXT_ABILITY_REWARD, abilityId);
}

namespace {
constexpr char OPTIONS_SEPARATOR = '|';
constexpr char OPTION_LIST_SEPARATOR = ',';
// These words are the stored format. After a rename, options already saved would be logged as
// unknown and ignored.
constexpr std::string_view COINS_OPTION = "coins";
constexpr std::string_view SPECIAL_OPTION = "special";
constexpr std::string_view RETRIED_OPTION = "retried";

// The shortest decimal that reads back as the same float ("0.5"), so the chance compares exactly.
std::string ChanceText(float chance) { return fmt::format("{}", chance); }
}  // namespace

void PrizeManager::LoadRewardOptions() {
  const std::string stored = PlayerPrefs::GetString(REWARD_OPTIONS_KEY, "");
  // Remembered before parsing, even if the text turns out unreadable or belongs to another chance,
  // because SaveRewardOptions compares against what the store holds.
  storedOptions = stored;
  if (stored.empty()) return;
  const std::size_t cut = stored.find(OPTIONS_SEPARATOR);
  if (cut == std::string::npos) {
    Log::Warning("Prizes: the stored reward options \"" + stored + "\" are unreadable; none are taken");
    return;
  }
  // Options stored for another chance belong to rewards drawn since (or before): not these.
  if (stored.substr(0, cut) != ChanceText(rewardChance)) return;
  // The view is made before the cut, so it points into the local string and not into a temporary
  // that would be gone at once.
  std::string_view options = std::string_view(stored).substr(cut + 1);
  while (!options.empty()) {
    // For "coins,retried" the first pass finds 5, takes "coins" and drops six characters. The
    // second finds no comma, takes the whole rest and ends the loop.
    const std::size_t end = options.find(OPTION_LIST_SEPARATOR);
    const std::string_view option = options.substr(0, end);
    if (option == COINS_OPTION) {
      multiplyCoinReward = true;
    } else if (option == SPECIAL_OPTION) {
      optionalGarageRewardEnabled = true;
    } else if (option == RETRIED_OPTION) {
      // The word has the opposite sense of the flag: it is stored once the retry has been used.
      canRetryForReward = false;
    } else {
      Log::Warning("Prizes: the stored reward option \"" + std::string(option) + "\" is unknown; it is ignored");
    }
    if (end == std::string_view::npos) break;
    options.remove_prefix(end + 1);
  }
}

void PrizeManager::SaveRewardOptions() {
  std::string options = ChanceText(rewardChance) + OPTIONS_SEPARATOR;
  const auto add = [&options](bool taken, std::string_view option) {
    if (!taken) return;
    // The last character shows whether an option was already added: "0.5|" takes the next word
    // directly, "0.5|coins" needs a comma first.
    if (options.back() != OPTIONS_SEPARATOR) options += OPTION_LIST_SEPARATOR;
    options += option;
  };
  add(multiplyCoinReward, COINS_OPTION);
  add(optionalGarageRewardEnabled, SPECIAL_OPTION);
  add(!canRetryForReward, RETRIED_OPTION);
  if (options == storedOptions) return;
  PlayerPrefs::SetString(REWARD_OPTIONS_KEY, options);
  storedOptions = options;
}

void PrizeManager::GenerateNewRewardChance() {
  rewardChance = static_cast<float>(NextDouble());
  SaveRewardChance();
}

// ---- The garage reward ---------------------------------------------------------------------

bool PrizeManager::NextGarageRewardIsValid() const {
  // The reward is looked up by address in a freshly fetched list, so one that has since left the
  // winnable items counts as invalid. With no reward held both casts give null and the result is
  // false.
  if (const auto* car = dynamic_cast<const CarReward*>(nextGarageReward.get())) {
    const std::vector<CarData*> cars = CarData::GetWinnableCars();
    return std::find(cars.begin(), cars.end(), &car->GetCarData()) != cars.end();
  }
  if (const auto* ability = dynamic_cast<const VehicleAbilityReward*>(nextGarageReward.get())) {
    const std::vector<VehicleAbility*> abilities = VehicleAbility::GetWinnableAbilities();
    return std::find(abilities.begin(), abilities.end(), &ability->GetAbility()) != abilities.end();
  }
  return false;
}

void PrizeManager::GenerateNextGarageReward() {
  const std::vector<CarData*> cars = CarData::GetWinnableCars();
  const std::vector<VehicleAbility*> abilities = VehicleAbility::GetWinnableAbilities();
  const int carCount = static_cast<int>(cars.size());
  const int count = carCount + static_cast<int>(abilities.size());
  if (count == 0) {
    nextGarageReward = nullptr;
  } else {
    // Every winnable car and ability is equally likely.
    const int drawn = Next(count);
    // One draw covers both lists, cars first. With 3 cars and 2 abilities it lies in 0 to 4: 1
    // picks the second car, and 4 picks ability 4 - 3 = 1.
    if (drawn < carCount) {
      nextGarageReward = std::make_shared<CarReward>(*cars[static_cast<std::size_t>(drawn)]);
    } else {
      nextGarageReward = std::make_shared<VehicleAbilityReward>(*abilities[static_cast<std::size_t>(drawn - carCount)]);
    }
  }
  // Saved even when nothing is winnable, which resets both stored ids to -1.
  SaveNextGarageReward();
}

std::shared_ptr<GarageReward> PrizeManager::FindGarageReward(const World& world, bool extraRewardChance) {
  if (world.GetWorldProgress().Completed100Percent()) return nullptr;
  const double required = world.GetNextVehiclePrizeChanceRequired();
  // With a required chance of 0.2 the wider threshold is 0.5, so a chance of 0.3 fails the plain
  // test but qualifies for the optional reward.
  const double threshold = extraRewardChance ? required * EXTRA_REWARD_CHANCE_FACTOR : required;
  // A chance equal to the threshold still qualifies.
  if (threshold < static_cast<double>(rewardChance)) return nullptr;
  // A valid pending reward is kept from race to race, so the same prize waits until it is won or
  // stops being winnable.
  if (!NextGarageRewardIsValid()) GenerateNextGarageReward();
  // Tested again because the draw leaves no reward when both lists are empty.
  return NextGarageRewardIsValid() ? nextGarageReward : nullptr;
}

// ---- The three place rewards ---------------------------------------------------------------

std::shared_ptr<CoinReward> PrizeManager::GetCoinReward(const WorldDifficulty& mode, float difficulty, int place) {
  // The range test also guards the array index. Any other place gets a reward of 0 coins, not a
  // null pointer.
  const float factor = place >= 1 && place <= 3 ? PLACE_COIN_FACTORS[place - 1] : 0.0f;
  // Both conversions drop the fraction. With a minimum of 100, a maximum of 500 and difficulty 0.5
  // the base is 300, and places 1 to 3 win 300, 150 and 75.
  const int base = mode.MinCoinReward + static_cast<int>(static_cast<float>(mode.MaxCoinReward - mode.MinCoinReward) * difficulty);
  return std::make_shared<CoinReward>(static_cast<int>(factor * static_cast<float>(base)));
}

std::shared_ptr<Rewards> PrizeManager::GetRewards(const World& world) {
  // With a required chance of 0.25 and something winnable, a chance of 0.2 gives a garage race at
  // difficulty 0.75. A chance of 0.5 gives a coin race at 0.5 with the garage reward as an option;
  // taking it changes the race to 0.75. A chance of 0.7 is past 0.625 and gives a coin race at
  // about 0.3 with no option.
  const float chance = rewardChance;
  const WorldDifficulty& mode = *world.difficulty;
  std::shared_ptr<Reward> first;
  std::shared_ptr<GarageReward> optional;
  float difficulty = 0.0f;
  if (std::shared_ptr<GarageReward> garage = FindGarageReward(world, false)) {
    first = garage;
    difficulty = 1.0f - world.GetNextVehiclePrizeChanceRequired();
  } else {
    optional = FindGarageReward(world, true);
    if (optional && optionalGarageRewardEnabled) {
      first = optional;
      difficulty = 1.0f - world.GetNextVehiclePrizeChanceRequired();
    } else {
      difficulty = 1.0f - chance;
      first = GetCoinReward(mode, difficulty, 1);
    }
  }
  // GetCoinReward makes new objects on each call, so multiplying them in place cannot add up over
  // rebuilds. The optional reward is passed on even when it already fills the first slot.
  return std::make_shared<Rewards>(first, GetCoinReward(mode, difficulty, 2), GetCoinReward(mode, difficulty, 3), world,
                                   difficulty, multiplyCoinReward, optional);
}

void PrizeManager::StoreRewards(const World& world, bool newRewards) {
  // The first rewards after a start keep the options loaded with the chance: they are the same
  // rewards.
  if (newRewards) {
    multiplyCoinReward = false;
    canRetryForReward = true;
    optionalGarageRewardEnabled = false;
  }
  // The order matters: GetRewards reads the flags settled above, and the finish score is computed
  // from the bundle stored here.
  raceRewards = GetRewards(world);
  RecomputeRaceFinishScore();
  SaveRewardOptions();
}

void PrizeManager::StoreNewRewards(const World& world) {
  // The new chance and the garage reward drawn for it are stored together.
  PlayerPrefs::Transaction options;
  // The chance must be drawn first, since both the new bundle and the stored option text are made
  // from it.
  GenerateNewRewardChance();
  StoreRewards(world, true);
}

void PrizeManager::StoreEasierRewards(const World& world) {
  // Read from the current bundle before it is replaced. A difficulty of 0.6 leads to a chance of
  // about 0.5; one of 0.05 would lead to 1.05, which the cap brings down to 1, a race of
  // difficulty 0.
  const float difficulty = RequireRaceRewards("easier rewards").GetDifficulty();
  PlayerPrefs::Transaction options;
  // A chance above the required one makes it a coin race at the lowered difficulty.
  rewardChance = std::min(1.0f, 1.0f - (difficulty + -EASIER_REWARD_STEP));
  SaveRewardChance();
  StoreRewards(world, true);
}

void PrizeManager::ReplaceFirstRewardWithOptionalGarageReward(const World& world) {
  // The chance is left alone and the flags are kept, so the rebuild describes the same draw with
  // only this choice changed.
  optionalGarageRewardEnabled = true;
  StoreRewards(world, false);
}

void PrizeManager::MultiplyCoinReward(const World& world) {
  // Set before the rebuild, which starts again from the base amounts and applies the factor once.
  multiplyCoinReward = true;
  StoreRewards(world, false);
}

void PrizeManager::RetryForRewardStarted() {
  // Saved at once, so a relaunch during the retry does not give it back. The bundle does not
  // depend on this flag and needs no rebuild.
  canRetryForReward = false;
  SaveRewardOptions();
}

// ---- Options -------------------------------------------------------------------------------

bool PrizeManager::CanGetEasierRewards(const Rewards& rewards) const {
  return static_cast<double>(rewards.GetDifficulty()) > EASIER_REWARD_MIN_DIFFICULTY;
}

bool PrizeManager::HasOptionalGarageReward() const {
  // The flag is needed because a bundle still carries its optional reward after that reward has
  // become the first prize.
  return !optionalGarageRewardEnabled && RequireRaceRewards("the optional reward").GetOptionalGarageReward() != nullptr;
}

// A bundle with an optional garage reward never gets the coins option. A garage race carries none,
// so the coins of its second and third places can still be multiplied. Decimals of 07 qualify, 50
// do not.
bool PrizeManager::CanMultiplyCoinReward() const {
  // The third and fourth decimals of the chance: about 11 chances in 100 qualify.
  return !multiplyCoinReward && RequireRaceRewards("the coins option").GetOptionalGarageReward() == nullptr &&
         Misc::GetDigits(rewardChance, 2, 2) <= COIN_MULTIPLIER_DIGITS_LIMIT;
}

// ---- Race speeds ---------------------------------------------------------------------------

const Rewards& PrizeManager::RequireRaceRewards(const char* what) const {
  // A call made too early ends in an exception that names the request, not in a null dereference.
  if (!raceRewards) throw std::logic_error(std::string("PrizeManager: ") + what + " asked for before race rewards were prepared");
  return *raceRewards;
}

float PrizeManager::GetFastestOpponentSpeedForRaceRewards() const {
  const Rewards& rewards = RequireRaceRewards("opponent speeds");
  const WorldDifficulty& mode = *rewards.GetWorld().difficulty;
  // The speed band is an integer width, converted before it is scaled.
  const int speedRange = mode.MaxSpeed - mode.MinSpeed;
  // Difficulty 0 gives the minimum speed and 1 the maximum; between 20 and 40, a difficulty of 0.5
  // gives 30.
  return rewards.GetDifficulty() * static_cast<float>(speedRange) + static_cast<float>(mode.MinSpeed);
}

float PrizeManager::GetOpponentSpeedForRaceRewards(int opponentIndex) const {
  const float fastest = GetFastestOpponentSpeedForRaceRewards();
  float speed = fastest;
  if (opponentIndex == 1) {
    speed = fastest - OPPONENT_SPEED_STEP;
  } else if (opponentIndex == 2) {
    speed = fastest - 2.0f * OPPONENT_SPEED_STEP;
  } else if (opponentIndex >= 3) {
    // The index is multiplied whole, not counted from 3. With a fastest speed of 30, opponents 0
    // to 4 drive at 30, 28, 26, 24.5 and 24.
    speed = fastest - 2.0f * OPPONENT_SPEED_STEP - OPPONENT_SPEED_STEP_PER_INDEX * static_cast<float>(opponentIndex);
  }
  // Keeps a slow race or a high index from producing a zero or negative speed.
  return std::max(MIN_OPPONENT_SPEED, speed);
}

void PrizeManager::RecomputeRaceFinishScore() {
  // A fastest speed of 28.3 gives 198.1 and so a score of 199. It must be recomputed whenever the
  // bundle changes.
  RaceFinishScore = static_cast<int>(std::ceil(GetFastestOpponentSpeedForRaceRewards() * SPEED_MULTIPLIER_FOR_FINISHING_SCORE));
}

// ---- Giving the reward ---------------------------------------------------------------------

void PrizeManager::GiveReward() {
  // Kept whatever the outcome, so the given bundle can still be read after the next one is
  // prepared.
  lastGivenRewards = raceRewards;
  const std::shared_ptr<Reward> won = RequireRaceRewards("the won reward").GetWonReward(FinishingPosition);
  if (!won) return;
  // The world's count of special prizes and the prize itself are stored in one commit.
  PlayerPrefs::Transaction prize;
  if (dynamic_cast<const GarageReward*>(won.get())) {
    // The bundle holds its world as const, so the progress is changed through the current world
    // or, when none is set, through the one looked up by id.
    World& world = Global::world ? *Global::world : World::GetWorld(raceRewards->GetWorld().id);
    world.GetWorldProgress().IncrementAndSaveRewardsUnlocked();
    // The pending garage reward is not cleared here; FindGarageReward checks it against the
    // winnable lists before offering it again.
    if (const auto* car = dynamic_cast<const CarReward*>(won.get())) CarData::MarkCarAsOwned(car->GetCarData());
    if (const auto* ability = dynamic_cast<const VehicleAbilityReward*>(won.get())) ability->GetAbility().SetUnlocked(true);
    // Tested after the count is raised, so the prize just won can be the one that completes the
    // world.
    if (world.GetWorldProgress().Completed100Percent()) Popups::ShowInfo(std::string(ENDLESS_UNLOCKED_MESSAGE));
  } else if (const auto* coins = dynamic_cast<const CoinReward*>(won.get())) {
    CoinsManager::AddCoins(coins->GetAmount(), true);
  }
}
