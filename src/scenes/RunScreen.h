#pragma once
// The run screen: score, lives, coins, place, the flawless and star popups, the pause screen with
// its question before the run is left, the revive screen, the countdown, the pause control. The run scene wires these into its components.

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

struct RunScreen {
  Text* scoreText = nullptr;
  Text* livesText = nullptr;
  SceneObject* heartPanel = nullptr;
  Text* coinsText = nullptr;
  Text* positionText = nullptr;
  Animator* flawlessAnimator = nullptr;
  Animator* starAnimator = nullptr;
  Animator* countdownAnimator = nullptr;
  SceneObject* gamePausedObject = nullptr;
  SceneObject* reviveMenu = nullptr;
  Button* pauseButton = nullptr;
  Button* resumeButton = nullptr;
  Button* leaveButton = nullptr;
  SceneObject* leaveQuestion = nullptr;
  Button* leaveYesButton = nullptr;
  Button* leaveNoButton = nullptr;
  Button* reviveYesButton = nullptr;
  Button* reviveNoButton = nullptr;
  SceneObject* infoPopup = nullptr;
  Button* infoCloseButton = nullptr;
  AudioSource* hitSound = nullptr;
  AudioSource* pickupSound = nullptr;
  AudioSource* flawlessSound = nullptr;

  // Builds the screen on a canvas of its own; sounds go on soundHolder.
  static RunScreen Build(SceneObject& soundHolder);
};
