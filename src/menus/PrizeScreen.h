#pragma once
// Shows the three place rewards of a track race, in one of two kinds:
//   BEFORE_TRACK  a menu screen: the prepared rewards, the options that change them (three of
//                 them paid for by a rewarded video) and "Start";
//   AFTER_TRACK   the content of the reward summary popup: the place reached, what it won, and
//                 "Claim" or "Continue" with "Claim & Retry" or "Retry" when a retry is allowed.
// Every Show rebuilds all panels from the prize manager; the elements and buttons are clones of
// templates set in the scene. Nothing is kept between shows but the two retry flags.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Animator;
class InfoPopupMenu;
class Reward;
class Rewards;
class SceneObject;
class Text;
class Transform;
class World;
class YesNoPopupMenu;

enum class PrizeScreenType { BEFORE_TRACK = 0, AFTER_TRACK = 1 };

class PrizeScreen final : public ComponentOf<PrizeScreen> {
 public:
  // The scene object the car model of a car reward is placed under; a camera of the scene draws
  // it into the picture of the car element. The name, misspelling and all, is the one the prize
  // screen's layout and its tests look the holder up by ("car to render texture").
  static constexpr std::string_view CAR_HOLDER_NAME = "_Car2RederTextureCarHolder";
  // Named children of the reward element templates.
  static constexpr std::string_view ABILITY_TEXT_NAME = "_Ability Text";
  static constexpr std::string_view COIN_TEXT_NAME = "_Coin Text";
  static constexpr std::string_view GOBLET_TEXT_NAME = "_Prize Goblet Text";
  static constexpr std::string_view GOBLET_NAME = "_Prize Goblet";
  // State of the button wrapper's controller that draws attention to the button.
  static constexpr std::string_view BUTTON_ATTENTION_STATE = "_ButtonAttention";

  static constexpr std::string_view REROLL_TEXT = "Reroll Reward";
  static constexpr std::string_view EASIER_TEXT = "Easier Reward";
  static constexpr std::string_view SPECIAL_TEXT = "SPECIAL Reward";
  static constexpr std::string_view COINS_TEXT_PREFIX = "Coins x ";
  static constexpr std::string_view START_TEXT = "Start";
  static constexpr std::string_view CLAIM_TEXT = "Claim";
  static constexpr std::string_view CONTINUE_TEXT = "Continue";
  static constexpr std::string_view CLAIM_AND_RETRY_TEXT = "Claim & Retry";
  static constexpr std::string_view RETRY_TEXT = "Retry";
  // Analytics events of the options paid for by a video (no payload).
  static constexpr std::string_view REROLL_EVENT = "RewardReroll";
  static constexpr std::string_view SPECIAL_EVENT = "GarageReward";
  static constexpr std::string_view COINS_EVENT = "CoinsMultiplier";
  static constexpr std::string_view VIDEO_FAILED_TEXT =
      "The advertisement could not be loaded. Check your internet connection.";
  static constexpr std::string_view VIDEO_SKIPPED_TEXT = "The reward needs the whole video: watch it to the end to get it.";
  static constexpr std::string_view SELECT_VEHICLE_QUESTION = "Select your won vehicle? (You can change it in the garage.)";
  static constexpr std::string_view SELECT_ABILITY_QUESTION = "Select your won ability? (You can change it in the garage.)";
  // Goblet colours of the first three places (any other place is white).
  static const Color FIRST_PLACE_COLOR;

  // Scene settings.
  PrizeScreenType type = PrizeScreenType::BEFORE_TRACK;
  Ref<SceneObject> carPrizeElementTemplate;
  Ref<SceneObject> vehicleAbilityPrizeElementTemplate;  // with a text "_Ability Text"
  Ref<SceneObject> coinPrizeElementTemplate;            // with a text "_Coin Text"
  Ref<SceneObject> buttonTemplate;                      // a button with a text label below it
  Ref<Animator> buttonAnimatorTemplate;                 // with the state "_ButtonAttention"
  Ref<Text> difficultyText;
  Ref<Text> vehiclesText;
  Ref<SceneObject> summaryPanel;  // with a text label below it
  Ref<SceneObject> prizesPanel;
  Ref<SceneObject> modifyRewardPanel;
  Ref<SceneObject> bottomOptionsPanel;
  Ref<YesNoPopupMenu> selectWonVehiclePopup;
  Ref<InfoPopupMenu> infoPopup;

  // Set by the reward giver before an after-track Show: offer a retry, and whether it uses up
  // the one retry of these rewards.
  bool canRetry = false;
  bool watchAdForRetry = false;

  // Rebuilds the screen from the current rewards (before a race they are rebuilt first, keeping
  // the options already taken).
  void Show();
  void ShowPopup(bool retry, bool watchAdToRetry);

  SceneObject* GetCarHolder() const { return carToRenderTextureCarHolder.Get(); }
  // The colour of a place's goblet.
  static Color GobletColor(int place);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void FillTopPanel(const Rewards& rewards);
  void FillSummaryPanel(const Rewards& rewards, int place);
  void FillPrizesPanel(const Rewards& rewards);
  SceneObject& CreatePrizeElement(const Reward& reward);
  void FillModifyRewardPanel(const Rewards& rewards);
  void FillBottomOptionsPanel(const Rewards& rewards, int place);
  void CreateButton(std::string_view text, Transform& parent, std::function<void()> action, bool animate);
  // Pays for an option with a rewarded video: on success the action, the event and a new Show;
  // otherwise the failure text in the information popup.
  std::function<void()> PaidByVideo(std::function<void(const World&)> action, std::string_view eventName,
                                    const World& world);
  void ShowVideoFailure();
  void ClosePopup();
  void Claim(std::shared_ptr<Reward> won);
  void Retry();

  Ref<SceneObject> carToRenderTextureCarHolder;
};
