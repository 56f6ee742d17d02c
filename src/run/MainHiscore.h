#pragma once
// The hiscore of the main endless game, shown on the text of its own object in the menus.

#include <memory>
#include <string_view>

#include "platform/Component.h"
#include "run/HiscoreManager.h"
#include "run/IHiscoreManager.h"

class MainHiscore final : public ComponentOf<MainHiscore>, public IHiscoreManager {
 public:
  static constexpr std::string_view HISCORE_KEY = "Hiscore";

  // A clone starts fresh and makes its own hiscore keeper.
  using Settings = NoSceneSettings;

  MainHiscore() = default;

  // The stored hiscore of the main endless game, 0 when none is stored.
  static int GetStoredHiscore();

  void StoreHiscore(int newScore) override;
  int GetHiscore() const override;
  int GetLastScore() const override;

 protected:
  void Start() override;

 private:
  std::unique_ptr<HiscoreManager> manager;
};
