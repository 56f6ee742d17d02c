#pragma once
// Reduces the device's orientation to landscape, portrait or unknown, and raises an event when
// it turns between landscape and portrait (a phone laid flat changes nothing).

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"

class DeviceOrientationManager final : public ComponentOf<DeviceOrientationManager> {
 public:
  enum class MyDeviceOrientation { LANDSCAPE = 0, PORTRAIT = 1, UNKNOWN = 2 };
  using Handler = std::function<void()>;

  static DeviceOrientationManager* INSTANCE;

  static MyDeviceOrientation FromDevice(DeviceOrientation orientation);
  MyDeviceOrientation GetCurrentOrientation() const;

  // Adds a handler of the orientation change; the id removes it again.
  int AddOrientationChangeHandler(Handler handler);
  void RemoveOrientationChangeHandler(int id);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RaiseOrientationChange();

  struct Entry {
    int id;
    Handler handler;
  };
  // Starts with one handler that does nothing, so raising the event never finds it empty.
  std::vector<Entry> onOrientationChange{{0, [] {}}};
  int nextHandlerId = 1;
  MyDeviceOrientation lastOrientation = MyDeviceOrientation::UNKNOWN;
};
