#pragma once
// The rules of a world's track: lane count, reversed steering, sliding obstacles, blocked lanes
// and a free path that moves on every row. The presets are built once and compared by identity;
// the static accessors read the rules of the chosen world (Global::world) and fall back to the
// plain rules without one.

class WorldSettings {
 public:
  static constexpr int ROAD_DEFAULT_LANES = 5;

  static const WorldSettings NORMAL;
  static const WorldSettings REVERSED;
  static const WorldSettings THREE_LANES;
  static const WorldSettings CRAZY_LANES;
  static const WorldSettings MOVING_OBSTACLES;
  static const WorldSettings KEEP_MOVING;

  // Lane count of the current track: the chosen world's, 5 without a world.
  static int GetLanes();
  // Left and right steering are swapped on the current track.
  static bool ReversedDriving();
  // Rows of the current track may get an obstacle that slides sideways.
  static bool MovingObstacles();
  // Every lane of a row but the free one holds an obstacle.
  static bool OnlyFreePathIndexHasNoObstacles();
  // The free path moves by one lane on every row.
  static bool ChangePathIndexEveryWave();

  // Builders for the presets: each sets its field and returns this record, so they chain.
  // They are constexpr so that the presets are ready before any other static is built.
  constexpr WorldSettings& SetLanes(int value) {
    lanes = value;
    return *this;
  }
  constexpr WorldSettings& SetReversedDriving(bool value) {
    reversedDriving = value;
    return *this;
  }
  constexpr WorldSettings& SetMovingObstacles(bool value) {
    movingObstacles = value;
    return *this;
  }
  constexpr WorldSettings& SetOnlyFreePathIndexHasNoObstacles(bool value) {
    onlyFreePathIndexHasNoObstacles = value;
    return *this;
  }
  constexpr WorldSettings& SetChangePathIndexEveryWave(bool value) {
    changePathIndexEveryWave = value;
    return *this;
  }

  int lanes = ROAD_DEFAULT_LANES;
  bool reversedDriving = false;
  bool movingObstacles = false;
  bool onlyFreePathIndexHasNoObstacles = false;
  bool changePathIndexEveryWave = false;

 private:
  // The rules of the chosen world, or nullptr without one.
  static const WorldSettings* Current();
};
