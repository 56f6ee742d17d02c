#pragma once
// A choice list: shows the chosen entry in its caption; a click opens the list of entries over
// the interface, and tapping an entry chooses it (tapping elsewhere closes the list).

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/SceneObject.h"
#include "platform/Selectable.h"
#include "platform/Text.h"

class Dropdown final : public ComponentOf<Dropdown, Selectable> {
 public:
  Event<int> onValueChanged;
  Ref<Text> captionText;

  const std::vector<std::string>& GetOptions() const { return options; }
  void AddOptions(const std::vector<std::string>& entries);
  void ClearOptions();
  int GetValue() const { return value; }
  // Chooses an entry (clamped to the list); the listeners run when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void RefreshShownValue();

  bool IsExpanded() const { return expanded; }
  // Opens the list of entries (the engine draws it and routes taps on it).
  void Show();
  void Hide();
  void OnPointerClick() override {
    if (interactable) Show();
  }
  // The open list's entry buttons are named "Item <index>: <text>".
  SceneObject* GetListObject() const { return list.Get(); }

 protected:
  void OnDisable() override { Hide(); }
  void Update() override;

 private:
  // Where the open list goes for the screen as it is now.
  void PlaceList();

  std::vector<std::string> options;
  int value = 0;
  bool expanded = false;
  Ref<SceneObject> blocker;
  Ref<SceneObject> list;
};
