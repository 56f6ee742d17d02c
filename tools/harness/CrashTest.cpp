// Kills the game again and again in the middle of writing stored values, and checks after each
// kill that every value whose write the game acknowledged is still there.
//
//   swerve-crash-test GAME_BINARY KILLS [DATA_DIR]
//   swerve-crash-test --purchase|--prize GAME_BINARY KILL_LIBRARY [OPERATIONS]
//
// The second form kills the game at every change a purchase or a prize makes to the store, in
// turn, and checks that coins and ownership agree after each (OperationKills.h); OPERATIONS
// takes only the first so many of its operations.
//
// Each round starts the game on the same data folder, compares the stored values with the ones
// acknowledged so far, then sends a burst of writes and deletions (small and large values of
// every type) and kills the game with SIGKILL at a random moment while it works through them.
// An answer line the game wrote before it died acknowledges its write; the one request that may
// have been under way may have taken effect or not; the requests after it must not have.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "GameProcess.h"
#include "OperationKills.h"

namespace {

using harness::GameProcess;
using harness::Json;
namespace fs = std::filesystem;

// Keys the tool writes; the game's own keys are left to the game.
constexpr int KEYS = 60;
constexpr const char* KEY_PREFIX = "crash.k";
// Requests in one burst, and the longest wait before the kill, in microseconds.
constexpr int MAX_BURST = 120;
constexpr int MAX_KILL_DELAY_US = 40000;
// Mismatches printed one by one; the rest are only counted.
constexpr long MAX_REPORTED = 20;

using Value = std::variant<int, float, std::string>;
using Model = std::map<std::string, Value>;

struct Write {
  std::string key;
  std::optional<Value> value;  // empty: a deletion
  Json Request() const {
    if (!value) return {{"cmd", "delpref"}, {"key", key}};
    Json request = {{"cmd", "setpref"}, {"key", key}};
    if (const int* i = std::get_if<int>(&*value)) request["int"] = *i;
    if (const float* f = std::get_if<float>(&*value)) request["float"] = *f;
    if (const std::string* s = std::get_if<std::string>(&*value)) request["string"] = *s;
    return request;
  }
};

Write RandomWrite(std::mt19937& random) {
  Write write;
  write.key = KEY_PREFIX + std::to_string(std::uniform_int_distribution<int>(0, KEYS - 1)(random));
  switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
      break;  // a deletion
    case 1:
    case 2:
    case 3:
      write.value = Value(std::in_place_type<int>, std::uniform_int_distribution<int>(INT32_MIN, INT32_MAX)(random));
      break;
    case 4:
    case 5:
      write.value = Value(std::in_place_type<float>, std::uniform_real_distribution<float>(-1e6f, 1e6f)(random));
      break;
    default: {
      // Mostly short texts, now and then one that spans many pages of the store.
      const bool large = std::uniform_int_distribution<int>(0, 19)(random) == 0;
      const int length = std::uniform_int_distribution<int>(0, large ? 200000 : 300)(random);
      std::string text(static_cast<std::size_t>(length), ' ');
      for (char& c : text) c = static_cast<char>(std::uniform_int_distribution<int>(32, 126)(random));
      write.value = Value(std::move(text));
    }
  }
  return write;
}

std::optional<Value> StoredValue(const Json& entry) {
  const std::string type = entry.value("type", "");
  if (type == "int") return Value(std::in_place_type<int>, entry["value"].get<int>());
  if (type == "float") return Value(std::in_place_type<float>, entry["value"].get<float>());
  if (type == "string") return Value(entry["value"].get<std::string>());
  return std::nullopt;
}

std::string Describe(const std::optional<Value>& value) {
  if (!value) return "(absent)";
  if (const int* i = std::get_if<int>(&*value)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&*value)) return "float " + std::to_string(*f);
  const std::string& s = std::get<std::string>(*value);
  return "string of " + std::to_string(s.size()) + " characters";
}

// The values the game holds now under the tool's keys.
Model ReadStored(GameProcess& game) {
  Model stored;
  const Json prefs = game.Ok({{"cmd", "prefs"}})["prefs"];
  for (const Json& entry : prefs) {
    const std::string key = entry["key"];
    if (key.rfind(KEY_PREFIX, 0) != 0) continue;
    if (std::optional<Value> value = StoredValue(entry)) stored.emplace(key, std::move(*value));
  }
  return stored;
}

struct Tally {
  long kills = 0;
  long acknowledged = 0;
  long lost = 0;
  long unexpected = 0;
  long damagedStarts = 0;
};

// Compares what the game holds with the model; the key of the write that was under way may hold
// its old or its new value, and the model takes whichever the game kept.
void Check(const Model& stored, Model& model, const std::optional<Write>& underWay, Tally& tally, int round) {
  if (underWay) {
    const auto kept = stored.find(underWay->key);
    const std::optional<Value> now = kept == stored.end() ? std::nullopt : std::optional<Value>(kept->second);
    if (now == underWay->value) {
      if (now) model[underWay->key] = *now;
      else model.erase(underWay->key);
    }
  }
  for (int k = 0; k < KEYS; ++k) {
    const std::string key = KEY_PREFIX + std::to_string(k);
    const auto expected = model.find(key);
    const auto found = stored.find(key);
    const std::optional<Value> want = expected == model.end() ? std::nullopt : std::optional<Value>(expected->second);
    const std::optional<Value> have = found == stored.end() ? std::nullopt : std::optional<Value>(found->second);
    if (want == have) continue;
    if (tally.lost + tally.unexpected < MAX_REPORTED) {
      std::cerr << "round " << round << ": " << key << " holds " << Describe(have) << ", acknowledged " << Describe(want) << '\n';
    }
    if (want) ++tally.lost;
    else ++tally.unexpected;
    if (have) model[key] = *have;
    else model.erase(key);
  }
}

bool StartedCleanly(GameProcess& game) {
  const Json logs = game.Ok({{"cmd", "state"}})["logs"];
  for (const Json& line : logs) {
    const std::string text = line;
    if (text.rfind("Store: ", 0) == 0 && text.find("damaged") != std::string::npos) return false;
  }
  return true;
}

// The purchase or prize mode; returns the exit status.
int KillDuringOperations(const std::string& mode, const std::string& binary, const std::string& killLibrary, long limit) {
  std::vector<harness::Operation> operations = mode == "--purchase" ? harness::PurchaseOperations() : harness::PrizeOperations();
  if (limit > 0 && static_cast<std::size_t>(limit) < operations.size()) operations.resize(static_cast<std::size_t>(limit));
  harness::OperationFigures figures;
  const auto started = std::chrono::steady_clock::now();
  try {
    harness::OperationKills kills(binary, killLibrary);
    for (const harness::Operation& operation : operations) kills.Run(operation, figures);
  } catch (const std::exception& error) {
    std::cerr << "crash-test: " << error.what() << '\n';
    return 1;
  }
  const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
  std::printf("%s: operations: %ld, kills: %ld, out of step: %ld (%.1f minutes)\n", mode.c_str() + 2, figures.operations,
              figures.kills, figures.outOfStep, minutes);
  return figures.outOfStep == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);  // writing to a game just killed must not end the tool
  if (argc >= 4 && (std::string(argv[1]) == "--purchase" || std::string(argv[1]) == "--prize")) {
    return KillDuringOperations(argv[1], argv[2], argv[3], argc > 4 ? std::strtol(argv[4], nullptr, 10) : 0);
  }
  if (argc < 3) {
    std::cerr << "usage: swerve-crash-test GAME_BINARY KILLS [DATA_DIR]\n"
                 "       swerve-crash-test --purchase|--prize GAME_BINARY KILL_LIBRARY [OPERATIONS]\n";
    return 2;
  }
  const std::string binary = argv[1];
  const long kills = std::strtol(argv[2], nullptr, 10);
  std::string dataDir = argc > 3 ? argv[3] : "";
  bool ownsDataDir = false;
  if (dataDir.empty()) {
    char pattern[] = "/tmp/swerve-crash-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    dataDir = pattern;
    ownsDataDir = true;
  }

  std::mt19937 random(20261224);
  Model model;
  std::optional<Write> underWay;
  Tally tally;
  const auto started = std::chrono::steady_clock::now();
  try {
    for (int round = 0; round <= kills; ++round) {
      GameProcess game(binary, dataDir, static_cast<unsigned>(round + 1));
      if (!StartedCleanly(game)) ++tally.damagedStarts;
      Check(ReadStored(game), model, underWay, tally, round);
      underWay.reset();
      if (round == kills) break;  // the last start only checks

      std::vector<Write> burst;
      const int size = std::uniform_int_distribution<int>(1, MAX_BURST)(random);
      for (int i = 0; i < size; ++i) {
        burst.push_back(RandomWrite(random));
        game.Post(burst.back().Request().dump());
      }
      game.FlushRequests();
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, MAX_KILL_DELAY_US)(random)));
      game.Kill();
      game.CloseRequests();

      // Answers written before the kill acknowledge their writes, in order.
      std::size_t answered = 0;
      while (answered < burst.size()) {
        const std::optional<std::string> line = game.ReadLine();
        if (!line) break;
        const Json answer = Json::parse(*line, nullptr, false);
        if (!answer.is_object() || !answer.value("ok", false)) {
          std::cerr << "round " << round << ": a write was refused: " << *line << '\n';
          return 1;
        }
        const Write& done = burst[answered++];
        if (done.value) model[done.key] = *done.value;
        else model.erase(done.key);
        ++tally.acknowledged;
      }
      if (!game.Wait()) {
        std::cerr << "round " << round << ": the game ended before it was killed\n";
        return 1;
      }
      if (answered < burst.size()) underWay = burst[answered];
      ++tally.kills;
      if (tally.kills % 500 == 0) {
        std::cerr << tally.kills << " kills, " << tally.acknowledged << " acknowledged writes, " << tally.lost << " lost\n";
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "crash-test: " << error.what() << '\n';
    return 1;
  }
  const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
  std::fflush(stderr);
  std::printf("kills: %ld, acknowledged writes: %ld, lost: %ld, values never acknowledged: %ld, starts with a damaged store: %ld, "
              "damaged files: %ld (%.1f minutes)\n",
              tally.kills, tally.acknowledged, tally.lost, tally.unexpected, tally.damagedStarts,
              static_cast<long>(std::count_if(fs::directory_iterator(dataDir), fs::directory_iterator(), [](const auto& entry) {
                return entry.path().filename().string().find(".damaged-") != std::string::npos;
              })),
              minutes);
  const bool sound = tally.lost == 0 && tally.unexpected == 0 && tally.damagedStarts == 0;
  if (ownsDataDir) fs::remove_all(dataDir);
  return sound ? 0 : 1;
}
