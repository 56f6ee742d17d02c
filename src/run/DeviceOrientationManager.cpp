/*
 * Polls the device's orientation every frame and calls the registered handlers when it differs
 * from the last known one. Start takes the first reading and Update compares against it. Handlers
 * are kept with ids, handed out from 1 upwards, by which they are removed.
 */
#include "run/DeviceOrientationManager.h"

#include "helpers/SceneInstance.h"

DeviceOrientationManager* DeviceOrientationManager::INSTANCE = nullptr;

DeviceOrientationManager::MyDeviceOrientation DeviceOrientationManager::FromDevice(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::LANDSCAPE_LEFT:
    case DeviceOrientation::LANDSCAPE_RIGHT:
      return MyDeviceOrientation::LANDSCAPE;
    case DeviceOrientation::PORTRAIT:
    case DeviceOrientation::PORTRAIT_UPSIDE_DOWN:
      return MyDeviceOrientation::PORTRAIT;
    default:
      return MyDeviceOrientation::UNKNOWN;
  }
}

DeviceOrientationManager::MyDeviceOrientation DeviceOrientationManager::GetCurrentOrientation() const {
  return FromDevice(Input::GetDeviceOrientation());
}

int DeviceOrientationManager::AddOrientationChangeHandler(Handler handler) {
  const int id = nextHandlerId++;
  onOrientationChange.push_back({id, std::move(handler)});
  return id;
}

void DeviceOrientationManager::RemoveOrientationChangeHandler(int id) {
  // Id 0 belongs to the built-in empty handler, which therefore cannot be removed.
  std::erase_if(onOrientationChange, [id](const Entry& entry) { return entry.id == id && id != 0; });
}

void DeviceOrientationManager::Awake() { SceneInstance<DeviceOrientationManager>::Publish(this); }

void DeviceOrientationManager::Start() { lastOrientation = GetCurrentOrientation(); }

void DeviceOrientationManager::Update() {
  const MyDeviceOrientation current = GetCurrentOrientation();
  // Unknown is not remembered, so portrait, flat, portrait raises nothing. If Start read unknown,
  // the first known orientation does raise the event.
  if (current == MyDeviceOrientation::UNKNOWN || current == lastOrientation) return;
  lastOrientation = current;
  RaiseOrientationChange();
}

void DeviceOrientationManager::RaiseOrientationChange() {
  // A handler may add or remove handlers; call the ones registered when the change happened.
  const std::vector<Entry> handlers = onOrientationChange;
  // A handler removed by an earlier one in this round is still called once.
  for (const Entry& entry : handlers) entry.handler();
}

void DeviceOrientationManager::OnDestroy() {
  SceneInstance<DeviceOrientationManager>::Withdraw(this);
}
