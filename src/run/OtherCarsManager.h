#pragma once
// The eleven opponents of a track race and the player's place among them. The opponents start on
// a grid 4 apart with the player seventh, each drives at its own constant speed, and only those
// near the player ([player - 10, player + 110] along the race) are drawn, in the free lane of the
// row ahead of them. The place shows as a text such as 7th/12. In endless mode the manager
// switches itself off.

#include <array>
#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "run/OtherCar.h"

// The scene settings of the opponents: an object with an animation controller ("moveLeft",
// "moveRight" triggers) of which each opponent gets a clone to carry its model; the text of the
// place.
struct OtherCarsManagerSettings {
  Ref<SceneObject> carAnimatorTemplate;
  Ref<Text> positionText;
};

class OtherCarsManager final : public ComponentOf<OtherCarsManager>, public OtherCarsManagerSettings {
 public:
  static constexpr int OPPONENTS = 11;
  static constexpr int PLAYER_START_RANK = 7;
  // Grid spacing of the start, in distance units.
  static constexpr float GRID_SPACING = 4.0f;
  // An opponent is drawn from this far behind the player to this far ahead, both ends included.
  static constexpr float VISIBLE_BEHIND = 10.0f;
  static constexpr float VISIBLE_AHEAD = 110.0f;
  // Start distance of opponent 0 to 10: six ahead of the player's 0, five behind.
  static constexpr float StartDistance(int opponentIndex) {
    const int slot = opponentIndex < PLAYER_START_RANK - 1 ? PLAYER_START_RANK - 1 - opponentIndex : PLAYER_START_RANK - 2 - opponentIndex;
    return static_cast<float>(slot) * GRID_SPACING;
  }

  static OtherCarsManager* INSTANCE;

  // A clone takes the settings only and makes its own cars when it starts.
  using Settings = OtherCarsManagerSettings;

  OtherCarsManager() = default;

  // The track calls this once per frame while it is not held, after moving the rows: advances
  // every opponent by its speed times the frame time (not on the initial update), draws those
  // near the player and updates the place. Does nothing in endless mode.
  void UpdateOtherCars(float playerDistanceTravelled, bool initialUpdate);
  // The player's current place, 1 to 12.
  int GetPlayerPosition() const { return playerPos; }
  // Opponent 0 to 10, or nullptr before the race has started (and always in endless mode).
  OtherCar* GetCar(int opponentIndex) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void CreateCars();
  void DrawCars(float playerDistanceTravelled);
  void UpdatePlace(float playerDistanceTravelled);

  std::array<std::unique_ptr<OtherCar>, OPPONENTS> cars;
  int playerPos = PLAYER_START_RANK;
  // The place the text shows, so that it is rewritten only when the place changes.
  int shownPlace = 0;
};
