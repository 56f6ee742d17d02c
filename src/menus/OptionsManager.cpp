#include "menus/OptionsManager.h"

#include <cmath>
#include <string>

#include "content/Global.h"
#include "content/SoundOptions.h"
#include "platform/PlayerPrefs.h"

void OptionsManager::LoadCameraOption() { Global::cameraFollowsCar = PlayerPrefs::GetInt(CAMERA_OPTION_KEY, 0) == 1; }

void OptionsManager::Awake() {
  LoadCameraOption();
  if (cameraFollowsCarToggle) cameraFollowsCarToggle->onValueChanged.AddListener([this](bool) { OnCameraToggle(); });
  if (muteToggle) muteToggle->onValueChanged.AddListener([this](bool) { OnMuteToggle(); });
}

void OptionsManager::OnEnable() { ShowOptions(); }

void OptionsManager::ShowOptions() {
  if (cameraFollowsCarToggle) cameraFollowsCarToggle->SetIsOnWithoutNotify(Global::CameraFollowsCar(true));
  if (muteToggle) muteToggle->SetIsOnWithoutNotify(SoundOptions::IsMuted());
  ShowVolume();
}

void OptionsManager::OnCameraToggle() {
  Global::cameraFollowsCar = cameraFollowsCarToggle->IsOn();
  PlayerPrefs::SetInt(CAMERA_OPTION_KEY, Global::CameraFollowsCar(true) ? 1 : 0);
}

void OptionsManager::OnMuteToggle() {
  SoundOptions::SetMuted(muteToggle->IsOn());
  ShowVolume();
}

void OptionsManager::OnVolumeUp() {
  SoundOptions::StepVolume(1);
  ShowVolume();
}

void OptionsManager::OnVolumeDown() {
  SoundOptions::StepVolume(-1);
  ShowVolume();
}

void OptionsManager::ShowVolume() {
  const float volume = SoundOptions::GetVolume();
  if (volumeBar) volumeBar->SetFillAmount(volume);
  if (volumeText) volumeText->SetText(SoundOptions::IsMuted() ? "Muted" : std::to_string(static_cast<int>(std::lround(volume * 100))) + "%");
}
