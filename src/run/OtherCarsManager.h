#pragma once
// The eleven opponents of a track race and the player's place among them (7th of 12 at the
// start), shown as a text such as 7th/12. In endless mode it switches itself off.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Text.h"

class OtherCarsManager final : public ComponentOf<OtherCarsManager> {
 public:
  static constexpr int OPPONENTS = 11;
  static constexpr int PLAYER_START_RANK = 7;

  static OtherCarsManager* INSTANCE;

  // Scene setting.
  Ref<Text> positionText;

  // The player's current place, 1 to 12.
  int GetPlayerPosition() const { return playerPos; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowPlace();

  int playerPos = PLAYER_START_RANK;
};
