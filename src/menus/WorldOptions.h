#pragma once
// The screen of the selected world: its name, its special-prize progress, and either the lock on
// its endless mode or the endless mode's last score and hiscore with stars. It is also the
// hiscore store of the world's endless mode. Refilled every time the screen is shown.

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "run/HiscoreManager.h"
#include "run/IHiscoreManager.h"

class World;

class WorldOptions final : public ComponentOf<WorldOptions>, public IHiscoreManager {
 public:
  // A clone starts fresh and makes its own hiscore keeper.
  using Settings = NoSceneSettings;

  WorldOptions() = default;

  // The hiscore of Global::world's endless mode, kept in its stored progress.
  void StoreHiscore(int newScore) override;
  int GetHiscore() const override;
  int GetLastScore() const override;

  // What a press of the closed endless mode says: what opens it and how far the player is.
  static std::string EndlessLockedMessage(const World& world);

  // The text label of the named child gets text.
  void SetText(const std::string& name, const std::string& text);
  // The named child's button gets action as its only click action.
  void SetButtonAction(const std::string& name, std::function<void()> action);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  SceneObject& Child(const std::string& name);
  void ShowEndlessScores();

  std::unique_ptr<HiscoreManager> manager;
};
