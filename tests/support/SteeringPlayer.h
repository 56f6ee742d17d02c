#pragma once
// A player of runs through the driver: each decision steers one lane towards the free lane of
// the nearest row not yet tested against the car, by keys or by taps, or lets frames pass; rows
// the test picks are let come without steering (to be hit on purpose).

#include <functional>

#include "support/FlowFixture.h"

class SteeringPlayer {
 public:
  enum class Steering { KEYS, TAPS };

  // The world whose steering is swapped.
  static constexpr int REVERSED_WORLD = 3;
  // Frames a decision lets pass when it does not steer.
  static constexpr int WAIT_FRAMES = 3;

  SteeringPlayer(DriverProcess& game, int world, Steering steering = Steering::KEYS)
      : game(game), reversed(world == REVERSED_WORLD), steering(steering) {}

  // The row index (its waveIndex) of rows the player lets come; none by default.
  std::function<bool(int rowIndex)> letsCome = [](int) { return false; };

  Json Run() { return game.Ok({{"cmd", "game"}})["run"]; }

  // One decision on the run as it is now.
  void Decide(const Json& run) {
    const int lane = run["lane"].get<int>();
    const Json* row = NearestRow(run);
    const int free = row ? (*row)["free"].get<int>() : lane;
    if (free == lane || letsCome((*row)["waveIndex"].get<int>())) {
      game.Ok({{"cmd", "frames"}, {"n", WAIT_FRAMES}});
      return;
    }
    // A step to the left is the right key or half of the screen in a reversed world.
    const bool left = (free < lane) != reversed;
    if (steering == Steering::TAPS) {
      game.Ok({{"cmd", "tap"}, {"x", left ? SCREEN_WIDTH / 4 : SCREEN_WIDTH * 3 / 4}, {"y", SCREEN_HEIGHT * 3 / 4}});
    } else {
      game.Ok({{"cmd", "key"}, {"key", left ? "Left" : "Right"}, {"action", "press"}});
    }
  }

  // Decides until the run ends, the revive question opens or the decisions run out; the last
  // run state seen (null once the run scene is gone).
  Json DriveUntilStopped(int decisions) {
    Json run = Run();
    for (int i = 0; i < decisions && !run.is_null() && !run["reviveScreen"].get<bool>(); ++i) {
      Decide(run);
      run = Run();
    }
    return run;
  }

 private:
  DriverProcess& game;
  bool reversed;
  Steering steering;
};
