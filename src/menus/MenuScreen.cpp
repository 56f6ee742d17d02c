#include "menus/MenuScreen.h"

#include "platform/EventSystem.h"
#include "platform/SceneObject.h"

void MenuScreen::OnEnable() {
  Selectable* choice = nullptr;
  if (Transform* list = firstSelectedUnder.Get()) {
    for (Transform* child : list->GetChildren()) {
      const SceneObject& object = child->GetSceneObject();
      // The entries of the last showing go at the end of this frame.
      if (object.IsMarkedForDestroy() || !object.IsActiveSelf()) continue;
      if ((choice = object.GetComponent<Selectable>())) break;
    }
  }
  if (!choice) choice = firstSelected.Get();
  if (EventSystem* events = EventSystem::GetCurrent(); events && choice) events->SetSelected(choice);
}
