#pragma once
// The rating control: sends the player to the game's page in the app store. The address is the
// config's "storePage.url"; it is opened only when it is an https address on the config's
// "storePage.host", so that an edited config cannot send the player anywhere else.

#include <string>
#include <string_view>

#include "platform/Component.h"

class RateApp final : public ComponentOf<RateApp> {
 public:
  // The button action: asks the platform to open the store page (store app or browser).
  void OpenAndroidRateURL();

  // True when url is "https://" + host (any letter case) followed by nothing, a path, a query or
  // a fragment: no other scheme, no user name, no port, no other host, no spaces or control
  // characters.
  static bool IsStorePageAddress(std::string_view url, std::string_view host);
};
