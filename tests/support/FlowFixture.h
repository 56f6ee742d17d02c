#pragma once
// The base of the whole-game flows: the real game binary driven through its driver as a player
// would play it, and the questions the flows ask it, each one request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MenuScreenId.h"
#include "support/DriverProcess.h"

// The headless game's screen, in pixels.
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;

// The stored entry under a key (its key, type and value), or null when nothing is stored there.
inline Json StoredEntry(DriverProcess& game, const std::string& key) {
  const Json prefs = game.Ok({{"cmd", "prefs"}})["prefs"];
  for (const Json& entry : prefs) {
    if (entry["key"] == key) return entry;
  }
  return Json();
}

// The value stored under a key, or null.
inline Json StoredValue(DriverProcess& game, const std::string& key) {
  const Json entry = StoredEntry(game, key);
  return entry.is_null() ? Json() : entry["value"];
}

// The obstacles in a row of the run's snapshot.
inline int Obstacles(const Json& row) {
  int count = 0;
  for (const Json& object : row["objects"]) count += object["type"] == "obstacle";
  return count;
}

// The nearest row of the run's snapshot not yet tested against the car (one just behind it may
// still be waiting for its test), or nullptr.
inline const Json* NearestRow(const Json& run) {
  const Json* nearest = nullptr;
  for (const Json& row : run["rows"]) {
    if (!row["live"].get<bool>() || row["passedCar"].get<bool>()) continue;
    if (!nearest || row["z"].get<double>() < (*nearest)["z"].get<double>()) nearest = &row;
  }
  return nearest;
}

// The free lane of that row; the car's own lane when there is none.
inline int NextFreeLane(const Json& run) {
  const Json* row = NearestRow(run);
  return row ? (*row)["free"].get<int>() : run["lane"].get<int>();
}

class FlowTest : public ::testing::Test {
 protected:
  explicit FlowTest(unsigned seed = 1) : game({}, seed) {}

  Json Game() { return game.Ok({{"cmd", "game"}}); }
  Json Run() { return Game()["run"]; }
  int Scene() { return game.Ok({{"cmd", "state"}})["scene"].get<int>(); }
  // The path of the control that holds the focus, or "" when none does.
  std::string Focused() {
    const Json value = game.Ok({{"cmd", "state"}})["focused"];
    return value.is_null() ? std::string() : value.get<std::string>();
  }
  void Frames(int n) { game.Ok({{"cmd", "frames"}, {"n", n}}); }
  void Seconds(double s) { game.Ok({{"cmd", "seconds"}, {"s", s}}); }

  // A click as the driver makes it ({"text": ...}, {"name": ...} or {"path": ...}), and two frames.
  void Click(const Json& request) {
    Json click = request;
    click["cmd"] = "click";
    game.Ok(click);
    Frames(2);
  }
  // A key pressed and let go, and the frames after it.
  void Press(const char* key, int frames = 2) {
    game.Ok({{"cmd", "key"}, {"key", key}, {"action", "press"}});
    Frames(frames);
  }
  // Taps on either half, low on the screen: in a run they steer.
  void TapLeft() { game.Ok({{"cmd", "tap"}, {"x", SCREEN_WIDTH / 4}, {"y", SCREEN_HEIGHT * 3 / 4}}); }
  void TapRight() { game.Ok({{"cmd", "tap"}, {"x", SCREEN_WIDTH * 3 / 4}, {"y", SCREEN_HEIGHT * 3 / 4}}); }
  // One step towards a lane: a tap on its side, or the frames given while the car is in it.
  void SteerTowards(int target, int lane, int framesInLane) {
    if (target < lane) {
      TapLeft();
    } else if (target > lane) {
      TapRight();
    } else {
      Frames(framesInLane);
    }
  }

  // A relaunch with what the game has stored so far.
  void Relaunch() {
    game.Ok({{"cmd", "restart"}});
    Frames(2);
  }
  // The prize screen of the first world, as the player reaches it from the main menu.
  void OpenThePrizeScreen() {
    Click({{"text", "Worlds"}});
    Click({{"text", "The Ropes"}});
    Click({{"name", "_Race Button"}});
    ASSERT_EQ(Game()["menu"], PRIZE_SCREEN);
  }
  void SetCoins(int coins) {
    game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", coins}});
    Relaunch();
  }
  Json Stored(const std::string& key) { return StoredValue(game, key); }

  // Every text of the open popups, oldest popup first.
  std::vector<std::string> PopupTexts() {
    std::vector<std::string> texts;
    const Json popups = Game()["popups"];
    for (const Json& popup : popups) {
      for (const Json& text : popup["texts"]) texts.push_back(text.get<std::string>());
    }
    return texts;
  }
  // How many analytics events of that name (with that payload, when one is given) the game sent.
  int EventCount(const std::string& name, const Json& payload = Json()) {
    int count = 0;
    const Json events = game.Ok({{"cmd", "analytics"}})["events"];
    for (const Json& event : events) count += event["event"] == name && (payload.is_null() || event["payload"] == payload);
    return count;
  }
  // The one object at a path, or null when there is none or more than one.
  Json Find(const std::string& path) {
    const Json objects = game.Ok({{"cmd", "find"}, {"path", path}})["objects"];
    return objects.size() == 1 ? objects[0] : Json();
  }
  // The first object of that name is active in the hierarchy.
  bool ActiveInHierarchy(const char* name) {
    const Json objects = game.Ok({{"cmd", "find"}, {"name", name}})["objects"];
    return !objects.empty() && objects[0]["activeInHierarchy"].get<bool>();
  }

  DriverProcess game;
};
