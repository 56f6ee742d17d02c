// Damages a store in many ways and starts the game on each damaged copy, to count the entries it
// keeps. The store is built by the game itself over two sessions: the first stores 40 entries and
// quits (so a copy of the store is kept), the second adds 34 and changes 6, as a session that
// was killed before it could quit (the copy kept is the first session's). The damages: cuts at
// every KiB, random bytes, single bits flipped, each header byte overwritten, an empty file, a
// one-byte file, and a write-ahead log left without its store.
//
//   swerve-damage-table OLD_GAME NEW_GAME
//
// Prints one row per damage: the entries (of 74) that the old game keeps with their right values,
// those the new game keeps from the damaged file alone (its kept copy removed) and with its kept
// copy, and the new game's log line; then the totals by kind of damage.

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using harness::GameProcess;
using harness::Json;
namespace fs = std::filesystem;

constexpr const char* STORE = "prefs.db";
constexpr const char* KEPT_COPY = "prefs.db.kept";
constexpr int FIRST_SESSION = 40;
constexpr int SECOND_SESSION = 34;
constexpr int CHANGED = 6;

using Model = std::map<std::string, Json>;

std::string Key(int i) { return "entry" + std::to_string(100 + i); }

// A value of the kind and size the game stores: numbers, short texts, records of a few hundred
// characters, and now and then one that runs over several pages.
Json ValueOf(int i, int session) {
  switch (i % 4) {
    case 0: return Json{{"int", i * 1000 + session}};
    case 1: return Json{{"float", static_cast<float>(i) + 0.25f * static_cast<float>(session)}};
    case 2: return Json{{"string", std::string(static_cast<std::size_t>(i == 2 ? 10000 : 40 + 11 * i), static_cast<char>('a' + (i + session) % 26))}};
    default: return Json{{"string", "{\"id\":" + std::to_string(i) + ",\"session\":" + std::to_string(session) + "}" + std::string(300, 'r')}};
  }
}

void Set(GameProcess& game, const std::string& key, const Json& value, Model& model) {
  Json request = {{"cmd", "setpref"}, {"key", key}};
  request.update(value);
  game.Ok(request);
  model[key] = value.begin().value();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

// The two sessions; the second quits (killed: false) or is killed with its saves in the log.
Model BuildStore(const std::string& game, const fs::path& folder, bool killed) {
  Model model;
  {
    GameProcess first(game, folder.string(), 1);
    for (int i = 0; i < FIRST_SESSION; ++i) Set(first, Key(i), ValueOf(i, 1), model);
  }
  const std::string firstCopy = ReadFile(folder / KEPT_COPY);
  GameProcess second(game, folder.string(), 1);
  for (int i = FIRST_SESSION; i < FIRST_SESSION + SECOND_SESSION; ++i) Set(second, Key(i), ValueOf(i, 2), model);
  for (int i = 0; i < CHANGED; ++i) Set(second, Key(i * 7), ValueOf(i * 7, 2), model);
  if (killed) {
    second.Kill();
    second.CloseRequests();
    second.Wait();
  } else {
    second.Ok({{"cmd", "quit"}});
    second.CloseRequests();
    second.Wait();
  }
  if (!firstCopy.empty()) WriteFile(folder / KEPT_COPY, firstCopy);
  return model;
}

struct Damage {
  std::string name;
  std::string kind;
  std::function<void(const fs::path& folder)> apply;
};

std::vector<Damage> Damages(std::size_t storeSize) {
  std::vector<Damage> damages;
  const auto store = [](const fs::path& folder) { return folder / STORE; };
  for (std::size_t cut = 0; cut < storeSize; cut += 1024) {
    damages.push_back({"cut to " + std::to_string(cut) + " bytes", "cut short", [=](const fs::path& f) { fs::resize_file(store(f), cut); }});
  }
  damages.push_back({"cut to 1 byte", "cut short", [=](const fs::path& f) { fs::resize_file(store(f), 1); }});
  std::mt19937 random(27);
  for (int i = 0; i < 20; ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, storeSize - 32)(random);
    std::string junk(32, ' ');
    for (char& c : junk) c = static_cast<char>(random());
    damages.push_back({"32 random bytes at " + std::to_string(at), "random bytes", [=](const fs::path& f) {
                         std::string bytes = ReadFile(store(f));
                         bytes.replace(at, junk.size(), junk);
                         WriteFile(store(f), bytes);
                       }});
  }
  for (int i = 0; i < 40; ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, storeSize - 1)(random);
    const int bit = std::uniform_int_distribution<int>(0, 7)(random);
    damages.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped", "bit flips", [=](const fs::path& f) {
                         std::string bytes = ReadFile(store(f));
                         bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
                         WriteFile(store(f), bytes);
                       }});
  }
  for (std::size_t at = 0; at < 100; ++at) {
    damages.push_back({"header byte " + std::to_string(at) + " set to 0xff", "header bytes", [=](const fs::path& f) {
                         std::string bytes = ReadFile(store(f));
                         bytes[at] = '\xff';
                         WriteFile(store(f), bytes);
                       }});
  }
  return damages;
}

struct Outcome {
  int kept = 0;     // entries with their newest value
  int older = 0;    // entries with the value of the first session
  int foreign = 0;  // entries or values the game never stored
  std::string log;
};

Outcome Start(const std::string& game, const fs::path& folder, const Model& model) {
  Outcome outcome;
  GameProcess process(game, folder.string(), 1);
  const Json logs = process.Ok({{"cmd", "state"}})["logs"];
  for (const Json& line : logs) {
    const std::string text = line;
    if (text.rfind("Store: ", 0) == 0) outcome.log += (outcome.log.empty() ? "" : " / ") + text;
  }
  const Json prefs = process.Ok({{"cmd", "prefs"}})["prefs"];
  for (const Json& entry : prefs) {
    const std::string key = entry["key"];
    if (key == "RewardChance") continue;  // the game stores its own at every start
    const auto expected = model.find(key);
    if (expected != model.end() && expected->second == entry["value"]) {
      ++outcome.kept;
      continue;
    }
    const int i = key.rfind("entry", 0) == 0 ? std::atoi(key.c_str() + 5) - 100 : -1;
    if (i >= 0 && i < FIRST_SESSION && ValueOf(i, 1).begin().value() == entry["value"]) {
      ++outcome.older;
    } else {
      ++outcome.foreign;
    }
  }
  return outcome;
}

struct Totals {
  int variants = 0;
  long old = 0, fileOnly = 0, withCopy = 0, oldForeign = 0, newForeign = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: swerve-damage-table OLD_GAME NEW_GAME\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string oldGame = argv[1], newGame = argv[2];
  char pattern[] = "/tmp/swerve-damage-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  try {
    const Model model = BuildStore(newGame, root / "quit", false);
    const Model killedModel = BuildStore(newGame, root / "killed", true);
    std::vector<Damage> damages = Damages(fs::file_size(root / "quit" / STORE));
    damages.push_back({"empty file", "empty or gone", [](const fs::path& f) { fs::resize_file(f / STORE, 0); }});
    damages.push_back({"write-ahead log without its store", "empty or gone", [](const fs::path& f) { fs::remove(f / STORE); }});

    std::map<std::string, Totals> totals;
    std::printf("| damage | old | new, file alone | new, with kept copy | new game's log line |\n|---|---|---|---|---|\n");
    for (const Damage& damage : damages) {
      const bool logOnly = damage.name.find("write-ahead") != std::string::npos;
      const fs::path source = root / (logOnly ? "killed" : "quit");
      const Model& expected = logOnly ? killedModel : model;
      Outcome outcomes[3];
      for (int run = 0; run < 3; ++run) {
        const fs::path work = root / "work";
        fs::remove_all(work);
        fs::copy(source, work, fs::copy_options::recursive);
        damage.apply(work);
        if (run == 1) fs::remove(work / KEPT_COPY);
        outcomes[run] = Start(run == 0 ? oldGame : newGame, work, expected);
      }
      const int all = static_cast<int>(expected.size());
      std::printf("| %s | %d/%d | %d/%d | %d/%d%s | %s |\n", damage.name.c_str(), outcomes[0].kept, all, outcomes[1].kept, all, outcomes[2].kept,
                  all, outcomes[2].older ? (" (+" + std::to_string(outcomes[2].older) + " older)").c_str() : "",
                  outcomes[2].log.empty() ? "(none)" : outcomes[2].log.c_str());
      for (const std::string& kind : {damage.kind, std::string("all")}) {
        Totals& total = totals[kind];
        ++total.variants;
        total.old += outcomes[0].kept;
        total.fileOnly += outcomes[1].kept;
        total.withCopy += outcomes[2].kept;
        total.oldForeign += outcomes[0].foreign;
        total.newForeign += outcomes[2].foreign;
      }
    }
    std::printf("\n| kind | damages | old | new, file alone | new, with kept copy | values never stored, old / new |\n|---|---|---|---|---|---|\n");
    for (const auto& [kind, total] : totals) {
      const double entries = 74.0 * total.variants / 100.0;
      std::printf("| %s | %d | %.0f %% | %.0f %% | %.0f %% | %ld / %ld |\n", kind.c_str(), total.variants, total.old / entries,
                  total.fileOnly / entries, total.withCopy / entries, total.oldForeign, total.newForeign);
    }
  } catch (const std::exception& error) {
    std::cerr << "damage-table: " << error.what() << '\n';
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
