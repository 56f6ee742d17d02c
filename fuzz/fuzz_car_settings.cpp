// The stored selection of abilities ("CarSettings", one ability id per kind joined by ",") of any
// bytes: loading it never fails, never selects an ability of the wrong kind, and what it loads
// saves and loads the same.
#include <cstdint>
#include <string>

#include "FuzzGame.h"
#include "content/CarSettings.h"
#include "content/VehicleAbility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::StartQuietGame(), true);
  (void)ready;
  fuzz::Store(CarSettings::STORE_KEY, std::string_view(reinterpret_cast<const char*>(data), size));
  const CarSettings loaded;
  for (const auto& selection : loaded.GetSelectedAbilities()) {
    const VehicleAbility* ability = selection.GetAbility();
    if (ability && ability->GetTypeKey() != selection.GetName()) fuzz::Fail("an ability of another kind was selected");
  }
  (void)loaded.GetAnimation();
  (void)loaded.GetCameraEffect();
  (void)loaded.GetVehicleEffect();

  const std::string saved = loaded.ToStoredString();
  fuzz::Store(CarSettings::STORE_KEY, saved);
  const CarSettings again;
  if (again.ToStoredString() != saved) fuzz::Fail("the saved selection loads differently");
  return 0;
}
