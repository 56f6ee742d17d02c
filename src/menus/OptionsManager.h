#pragma once
// The options screen: whether the camera follows the car in a run (stored under
// "cam_follows_car": 1 follows, anything else does not, absent is off), the sound volume, the
// music volume beside it and mute over both, the 3D view's resolution and the text size
// (DisplayOptions), and whether runs show the ghost of the best run (GhostOptions). Every change
// is stored at once.

#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/Toggle.h"

class OptionsManager final : public ComponentOf<OptionsManager> {
 public:
  static constexpr std::string_view CAMERA_OPTION_KEY = "cam_follows_car";

  // Scene settings: the camera toggle, the mute toggle, the volume bar (its fill is the volume)
  // and the volume label ("80%").
  Ref<Toggle> cameraFollowsCarToggle;
  Ref<Toggle> muteToggle;
  // Shows the ghost of the best run in later runs; on unless the player turned it off.
  Ref<Toggle> ghostsToggle;
  Ref<Image> volumeBar;
  Ref<Text> volumeText;
  // The music's volume bar and label.
  Ref<Image> musicBar;
  Ref<Text> musicText;
  // The render scale's choices: a button for each of DisplayOptions::RENDER_SCALE_CHOICES, in that
  // order, and the mark on each that is shown while it is the chosen one.
  std::vector<Ref<Button>> renderScaleButtons;
  std::vector<Ref<Graphic>> renderScaleMarks;
  // The same for the text size's choices, DisplayOptions::TEXT_SIZE_CHOICES.
  std::vector<Ref<Button>> textSizeButtons;
  std::vector<Ref<Graphic>> textSizeMarks;

  // The camera toggle's value-changed action.
  void OnCameraToggle();
  // The mute toggle's value-changed action.
  void OnMuteToggle();
  // The ghosts toggle's value-changed action.
  void OnGhostsToggle();
  // The volume buttons, by their steps: +1 louder, -1 quieter.
  void OnVolumeStep(int steps);
  void OnMusicStep(int steps);
  // A render scale button: draws and stores that percentage (one of the choices).
  void OnRenderScaleChosen(int percent);
  // A text size button: shows every text at that percentage and stores it (one of the choices).
  void OnTextSizeChosen(int percent);
  // Shows the stored options on the controls.
  void ShowOptions();
  // Global::cameraFollowsCar from the store. The component does it when it is created; the menu
  // scene also does it when it is built, so the option holds before the screen is first shown.
  static void LoadCameraOption();

 protected:
  void Awake() override;
  // Each time the options screen is shown.
  void OnEnable() override;

 private:
  void ShowVolume();
  void ShowRenderScale();
  void ShowTextSize();
};
