#pragma once
// crash-test's purchase and prize modes: an operation that changes several stored values (a
// purchase: the coins and the world or car; a prize: the world's count and the car or ability,
// or the coins; the reward options drawn after it) is played through the driver on a fresh data
// folder, once to count the changes it makes to the store's files, then once for each of those
// changes with the game killed just before it (KillAtWrite.cpp, preloaded). After every kill the
// game starts again on the folder and the stored values must agree: the state before the
// operation, or the state after it, never a mix.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace harness {

// The stored values, as "prefs" gives them.
class Stored {
 public:
  explicit Stored(const Json& prefs) {
    for (const Json& entry : prefs) values[entry["key"].get<std::string>()] = entry["value"];
  }
  int Int(const std::string& key, int fallback = 0) const {
    const auto found = values.find(key);
    return found != values.end() && found->second.is_number_integer() ? found->second.get<int>() : fallback;
  }
  // Whether the list under key (ids joined by separator) names id.
  bool ListHas(const std::string& key, char separator, int id) const {
    const auto found = values.find(key);
    if (found == values.end() || !found->second.is_string()) return false;
    const std::string list = separator + found->second.get<std::string>() + separator;
    return list.find(separator + std::to_string(id) + separator) != std::string::npos;
  }
  Json World(int id) const {
    const auto found = values.find("WorldProgress_" + std::to_string(id));
    if (found == values.end() || !found->second.is_string()) return Json::object();
    Json record = Json::parse(found->second.get<std::string>(), nullptr, false);
    return record.is_object() ? record : Json::object();
  }
  bool WorldUnlocked(int id) const { return World(id).value("unlockedWorld", false); }
  int WorldRewards(int id) const { return World(id).value("rewardsUnlocked", 0); }

 private:
  std::map<std::string, Json> values;
};

// What the stored values say of an operation: not begun, done, or a mix (with what is mixed).
struct Verdict {
  enum { BEFORE, DONE, OUT_OF_STEP } state;
  std::string mix;
};

struct Operation {
  std::string name;
  // Brings a game on a fresh folder to the moment just before the operation.
  std::function<void(GameProcess&)> prepare;
  std::function<void(GameProcess&)> perform;
  // The stored values after, judged against those just before the operation.
  std::function<Verdict(const Stored& before, const Stored& after)> judge;
};

struct OperationFigures {
  long operations = 0;
  long kills = 0;
  long outOfStep = 0;
};

class OperationKills {
 public:
  OperationKills(std::string binary, std::string killLibrary) : binary(std::move(binary)), killLibrary(std::move(killLibrary)) {
    char pattern[] = "/tmp/swerve-crash-op-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    root = pattern;
  }
  ~OperationKills() { std::filesystem::remove_all(root); }
  OperationKills(const OperationKills&) = delete;
  OperationKills& operator=(const OperationKills&) = delete;

  // Kills the game at each change the operation makes to the store, in turn.
  void Run(const Operation& operation, OperationFigures& figures) {
    ++figures.operations;
    const std::string counted = root + "/changes";
    FreshFolder();
    GameProcess dry(binary, DataDir(), SEED, {"LD_PRELOAD=" + killLibrary, "SWERVE_WRITE_COUNT_FILE=" + counted});
    long first = 0, last = 0;
    std::optional<Stored> before, done;
    try {
      operation.prepare(dry);
      before.emplace(dry.Ok({{"cmd", "prefs"}})["prefs"]);
      first = ReadCount(counted);
      operation.perform(dry);
      done.emplace(dry.Ok({{"cmd", "prefs"}})["prefs"]);
      last = ReadCount(counted);
    } catch (const std::exception& error) {
      throw std::runtime_error(operation.name + ": the run that counts the changes failed: " + error.what());
    }
    if (operation.judge(*before, *done).state != Verdict::DONE) throw std::runtime_error(operation.name + ": the operation did not complete");

    long mixed = 0;
    for (long change = first + 1; change <= last; ++change) {
      FreshFolder();
      KillAt(operation, change);
      GameProcess again(binary, DataDir(), SEED);
      const Verdict verdict = operation.judge(*before, Stored(again.Ok({{"cmd", "prefs"}})["prefs"]));
      ++figures.kills;
      if (verdict.state != Verdict::OUT_OF_STEP) continue;
      ++mixed;
      std::cerr << operation.name << ": killed before change " << change - first << " of " << last - first << ": "
                << verdict.mix << '\n';
    }
    figures.outOfStep += mixed;
    std::printf("%-34s %3ld changes to the store, %3ld out of step\n", operation.name.c_str(), last - first, mixed);
    std::fflush(stdout);
  }

 private:
  static constexpr unsigned SEED = 1;

  std::string DataDir() const { return root + "/data"; }
  void FreshFolder() const {
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
  }
  static long ReadCount(const std::string& path) {
    std::ifstream in(path);
    long count = 0;
    in >> count;
    return count;
  }

  void KillAt(const Operation& operation, long change) const {
    GameProcess game(binary, DataDir(), SEED, {"LD_PRELOAD=" + killLibrary, "SWERVE_KILL_AT_WRITE=" + std::to_string(change)});
    try {
      operation.prepare(game);
    } catch (const std::exception& error) {
      throw std::runtime_error(operation.name + ": the game went before the operation, though it was to be killed at change " +
                               std::to_string(change) + " (" + error.what() + ")");
    }
    try {
      operation.perform(game);
      game.Ok({{"cmd", "state"}});
    } catch (const std::exception&) {
      // The game is gone: killed, as asked (an answer it was writing may be cut short).
    }
    game.Kill();
    game.CloseRequests();
    if (!game.Wait()) throw std::runtime_error(operation.name + ": the game ended on its own");
  }

  std::string binary;
  std::string killLibrary;
  std::string root;
};

// ---- The operations ------------------------------------------------------------------------

inline void Frames(GameProcess& game, int n) { game.Ok({{"cmd", "frames"}, {"n", n}}); }

inline void ClickName(GameProcess& game, const std::string& name) {
  game.Ok({{"cmd", "click"}, {"name", name}});
  Frames(game, 2);
}

// Entries sorted between the coins ("API_ID") and the game's other keys, enough to put them on
// pages of their own: an operation's commit then changes several pages of the store.
constexpr int FILLER_ENTRIES = 300;

// Stores the values and starts the game afresh on them, as a later launch would find them.
inline void StartWith(GameProcess& game, const Json& prefs) {
  for (int i = 0; i < FILLER_ENTRIES; ++i) {
    game.Ok({{"cmd", "setpref"}, {"key", "Filler" + std::to_string(1000 + i)}, {"string", std::string(60, 'f')}});
  }
  for (const auto& [key, value] : prefs.items()) {
    Json request = {{"cmd", "setpref"}, {"key", key}};
    request[value.is_number_float() ? "float" : value.is_number() ? "int" : "string"] = value;
    game.Ok(request);
  }
  game.Ok({{"cmd", "restart"}});
  Frames(game, 2);
}

constexpr int EXTRA_COINS = 1234;

inline Verdict JudgePurchase(const Stored& before, const Stored& after, int price, bool bought, const std::string& thing) {
  const int coins = after.Int("API_ID"), had = before.Int("API_ID");
  if (coins == had && !bought) return {Verdict::BEFORE, {}};
  if (coins == had - price && bought) return {Verdict::DONE, {}};
  return {Verdict::OUT_OF_STEP, "coins " + std::to_string(had) + " -> " + std::to_string(coins) + ", " + thing +
                                    (bought ? " bought" : " not bought")};
}

inline Operation WorldPurchase(int world) {
  constexpr int PRICE = 25000;
  return {"buying world " + std::to_string(world),
          [world](GameProcess& game) {
            StartWith(game, {{"API_ID", PRICE + EXTRA_COINS}});
            ClickName(game, "_Worlds");
            ClickName(game, "_World Button " + std::to_string(world));
          },
          [](GameProcess& game) { ClickName(game, "_Yes"); },
          [world](const Stored& before, const Stored& after) {
            return JudgePurchase(before, after, PRICE, after.WorldUnlocked(world), "world " + std::to_string(world));
          }};
}

inline Operation CarPurchase(int car, int cost) {
  return {"buying car " + std::to_string(car),
          [car, cost](GameProcess& game) {
            StartWith(game, {{"API_ID", cost + EXTRA_COINS}});
            ClickName(game, "_Garage");
            for (int guard = 0; guard < 40 && game.Ok({{"cmd", "game"}})["garage"].value("carId", 0) != car; ++guard) {
              ClickName(game, "_Browse Right");
            }
            ClickName(game, "_Action Button");
          },
          [](GameProcess& game) { ClickName(game, "_Yes"); },
          [car, cost](const Stored& before, const Stored& after) {
            return JudgePurchase(before, after, cost, after.ListHas("OwnedCars", '|', car), "car " + std::to_string(car));
          }};
}

// A race won by steering to the free lane, its summary claimed and the offer to select the prize
// declined: the prize is given as the menus come back, the reward options drawn as the summary
// closes.
inline void WinRaceAndClaim(GameProcess& game) {
  for (int guard = 0; guard < 20000; ++guard) {
    const Json state = game.Ok({{"cmd", "game"}});
    if (!state.contains("run")) break;
    SteerTowardsFreeLane(game, state["run"]);
    Frames(game, 2);
  }
  Frames(game, 2);
  game.Ok({{"cmd", "click"}, {"text", "Claim"}});
  Frames(game, 2);
  const Json popups = game.Ok({{"cmd", "game"}})["popups"];
  for (const Json& popup : popups) {
    if (popup["name"] == "_YesNo Popup") ClickName(game, "_No");
  }
}

// The pending reward is one car or one ability, never both (the two are stored as a pair).
inline std::string PendingRewardMix(const Stored& after) {
  const int car = after.Int("NextCarReward", -1), ability = after.Int("NextAbilityReward", -1);
  if (car != -1 && ability != -1) return "the pending reward is car " + std::to_string(car) + " and ability " + std::to_string(ability);
  return {};
}

inline Verdict JudgePrize(const Stored& before, const Stored& after, int world, bool given, const std::string& thing) {
  const int had = before.WorldRewards(world), count = after.WorldRewards(world);
  std::string mix = PendingRewardMix(after);
  if (mix.empty() && count == had && !given) return {Verdict::BEFORE, {}};
  if (mix.empty() && count == had + 1 && given) return {Verdict::DONE, {}};
  if (mix.empty()) {
    mix = "world " + std::to_string(world) + " counts " + std::to_string(had) + " -> " + std::to_string(count) + " prizes, " +
          thing + (given ? " given" : " not given");
  }
  return {Verdict::OUT_OF_STEP, mix};
}

inline Operation GaragePrize(int world, bool car, int id) {
  const std::string thing = (car ? "car " : "ability ") + std::to_string(id);
  return {"winning " + thing + " in world " + std::to_string(world),
          [world, car, id](GameProcess& game) {
            StartWith(game, {{"RewardChance", 0.0}, {"NextCarReward", car ? id : -1}, {"NextAbilityReward", car ? -1 : id}});
            game.Ok({{"cmd", "start"}, {"endless", false}, {"world", world}});
          },
          WinRaceAndClaim,
          [world, car, id, thing](const Stored& before, const Stored& after) {
            const bool given = car ? after.ListHas("OwnedCars", '|', id) : after.ListHas("UnlockedAbilities", ',', id);
            return JudgePrize(before, after, world, given, thing);
          }};
}

inline Operation CoinPrize(int world) {
  return {"winning coins in world " + std::to_string(world),
          [world](GameProcess& game) {
            StartWith(game, {{"RewardChance", 0.9}});
            game.Ok({{"cmd", "start"}, {"endless", false}, {"world", world}});
          },
          WinRaceAndClaim,
          [](const Stored& before, const Stored& after) {
            // One value changes with the coins; the reward options drawn after must still pair up.
            const std::string mix = PendingRewardMix(after);
            if (!mix.empty()) return Verdict{Verdict::OUT_OF_STEP, mix};
            return Verdict{after.Int("API_ID") > before.Int("API_ID") ? Verdict::DONE : Verdict::BEFORE, {}};
          }};
}

inline std::vector<Operation> PurchaseOperations() {
  std::vector<Operation> operations;
  for (int world = 2; world < 10; ++world) operations.push_back(WorldPurchase(world));
  const std::pair<int, int> cars[] = {{5, 5000}, {10, 25000}, {15, 40000}, {20, 75000}, {27, 150000}, {24, 200000}, {28, 400000}, {29, 500000}};
  for (const auto& [car, cost] : cars) operations.push_back(CarPurchase(car, cost));
  return operations;
}

inline std::vector<Operation> PrizeOperations() {
  return {GaragePrize(0, true, 2), GaragePrize(1, true, 7), GaragePrize(0, false, 2), GaragePrize(1, false, 6), CoinPrize(0),
          CoinPrize(1)};
}

}  // namespace harness
