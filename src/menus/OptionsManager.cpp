/*
 * Ties the options screen's controls to the stored options. Awake loads the camera option,
 * attaches the listeners and checks the choice lists; each enable then writes the current values
 * to the controls. A handler stores the change first and, where a label, bar or mark depends on
 * it, redraws that from the stored value. Controls that are not set in the scene are skipped.
 */
#include "menus/OptionsManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/DisplayOptions.h"
#include "content/GhostOptions.h"
#include "content/Global.h"
#include "content/SoundOptions.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"

// An absent key reads as 0, and a stored 2 also counts as off, since the value is compared with 1.
void OptionsManager::LoadCameraOption() { Global::cameraFollowsCar = PlayerPrefs::GetInt(CAMERA_OPTION_KEY, 0) == 1; }

void OptionsManager::Awake() {
  LoadCameraOption();
  // The listeners drop the value they are given, and the handlers read the toggle itself. The
  // handlers do not check for null, so they are attached only where the toggle is set.
  if (cameraFollowsCarToggle) cameraFollowsCarToggle->onValueChanged.AddListener([this](bool) { OnCameraToggle(); });
  if (muteToggle) muteToggle->onValueChanged.AddListener([this](bool) { OnMuteToggle(); });
  if (ghostsToggle) ghostsToggle->onValueChanged.AddListener([this](bool) { OnGhostsToggle(); });
  const std::size_t choices = DisplayOptions::RENDER_SCALE_CHOICES.size();
  // The loops below and ShowRenderScale use one index for choices, buttons and marks, so the sizes
  // must agree. No buttons and no marks passes; no buttons but two marks throws.
  if ((!renderScaleButtons.empty() && renderScaleButtons.size() != choices) || renderScaleMarks.size() != renderScaleButtons.size()) {
    throw std::logic_error("OptionsManager: the scene settings renderScaleButtons and renderScaleMarks need one entry per render scale "
                           "choice, or none");
  }
  if ((!textSizeButtons.empty() && textSizeButtons.size() != DisplayOptions::TEXT_SIZE_CHOICES.size()) ||
      textSizeMarks.size() != textSizeButtons.size()) {
    throw std::logic_error("OptionsManager: the scene settings textSizeButtons and textSizeMarks need one entry per text size choice, or none");
  }
  for (std::size_t i = 0; i < renderScaleButtons.size(); ++i) {
    // Captured by value, because the button is pressed long after this loop variable is gone.
    const int percent = DisplayOptions::RENDER_SCALE_CHOICES[i];
    if (Button* button = renderScaleButtons[i].Get()) button->onClick.AddListener([this, percent] { OnRenderScaleChosen(percent); });
  }
  for (std::size_t i = 0; i < textSizeButtons.size(); ++i) {
    const int percent = DisplayOptions::TEXT_SIZE_CHOICES[i];
    if (Button* button = textSizeButtons[i].Get()) button->onClick.AddListener([this, percent] { OnTextSizeChosen(percent); });
  }
}

void OptionsManager::OnEnable() { ShowOptions(); }

void OptionsManager::ShowOptions() {
  // Set without notifying: otherwise showing an option would run its handler and store it again.
  if (cameraFollowsCarToggle) cameraFollowsCarToggle->SetIsOnWithoutNotify(Global::CameraFollowsCar(true));
  if (muteToggle) muteToggle->SetIsOnWithoutNotify(SoundOptions::IsMuted());
  if (ghostsToggle) ghostsToggle->SetIsOnWithoutNotify(GhostOptions::AreGhostsShown());
  ShowVolume();
  ShowRenderScale();
  ShowTextSize();
}

void OptionsManager::OnCameraToggle() {
  Global::cameraFollowsCar = cameraFollowsCarToggle->IsOn();
  PlayerPrefs::SetInt(CAMERA_OPTION_KEY, Global::CameraFollowsCar(true) ? 1 : 0);
}

void OptionsManager::OnMuteToggle() {
  SoundOptions::SetMuted(muteToggle->IsOn());
  // Muting changes both labels, so both levels are redrawn.
  ShowVolume();
}

void OptionsManager::OnGhostsToggle() { GhostOptions::SetGhostsShown(ghostsToggle->IsOn()); }

void OptionsManager::OnVolumeStep(int steps) {
  SoundOptions::StepVolume(steps);
  // The new level is read back from SoundOptions, not worked out from the steps here.
  ShowVolume();
}

void OptionsManager::OnMusicStep(int steps) {
  SoundOptions::StepMusicVolume(steps);
  ShowVolume();
}

namespace {
// The volume is a fraction of 1 and the label rounds it: 0.556 reads "56%", where cutting off
// would give 55. While muted the label says "Muted" without a percent sign, but the bar still
// takes the given volume.
void ShowLevel(const Ref<Image>& bar, const Ref<Text>& text, float volume) {
  if (bar) bar->SetFillAmount(volume);
  if (text) text->SetText(SoundOptions::IsMuted() ? "Muted" : std::to_string(static_cast<int>(std::lround(volume * 100))) + "%");
}
}  // namespace

void OptionsManager::ShowVolume() {
  ShowLevel(volumeBar, volumeText, SoundOptions::GetVolume());
  ShowLevel(musicBar, musicText, SoundOptions::GetMusicVolume());
}

void OptionsManager::OnRenderScaleChosen(int percent) {
  DisplayOptions::SetRenderScalePercent(percent);
  ShowRenderScale();
}

void OptionsManager::OnTextSizeChosen(int percent) {
  DisplayOptions::SetTextSizePercent(percent);
  ShowTextSize();
}

void OptionsManager::ShowTextSize() {
  const int chosen = DisplayOptions::GetTextSizePercent();
  // Marks are switched both on and off, so the previous choice loses its mark. A stored percentage
  // that is not among the choices leaves them all hidden.
  for (std::size_t i = 0; i < textSizeMarks.size(); ++i) {
    if (Graphic* mark = textSizeMarks[i].Get()) mark->GetSceneObject().SetActive(DisplayOptions::TEXT_SIZE_CHOICES[i] == chosen);
  }
}

void OptionsManager::ShowRenderScale() {
  const int chosen = DisplayOptions::GetRenderScalePercent();
  for (std::size_t i = 0; i < renderScaleMarks.size(); ++i) {
    if (Graphic* mark = renderScaleMarks[i].Get()) mark->GetSceneObject().SetActive(DisplayOptions::RENDER_SCALE_CHOICES[i] == chosen);
  }
}
