#include "run/RunInfoPopup.h"

#include "platform/EventSystem.h"
#include "platform/SceneObject.h"

void RunInfoPopup::Awake() {
  Popups::SetInfo(this);
  // Authored visible so that it is created with the scene; hidden until something opens it.
  GetSceneObject().SetActive(false);
}

void RunInfoPopup::OnDestroy() { Popups::ClearInfo(this); }

void RunInfoPopup::OpenInfoPopup(const std::string& text, std::function<void()> closeAction) {
  if (Text* message = infoText.Get()) message->SetText(text);
  onClose = std::move(closeAction);
  GetSceneObject().SetActive(true);
  if (EventSystem* events = EventSystem::GetCurrent(); events && closeButton) events->SetSelected(closeButton.Get());
}

void RunInfoPopup::Close() {
  GetSceneObject().SetActive(false);
  // Forgotten before it runs, so that it runs once even if it opens the popup again.
  std::function<void()> action = std::move(onClose);
  onClose = nullptr;
  if (action) action();
}

bool RunInfoPopup::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }
