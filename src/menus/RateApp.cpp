/*
 * Checks the configured store address against the configured host and hands it to the platform
 * only if it passes; otherwise it logs a warning and opens nothing.
 */
#include "menus/RateApp.h"

#include <algorithm>
#include <cctype>

#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/Log.h"

namespace {
constexpr std::string_view HTTPS = "https://";

bool SameLetters(std::string_view a, std::string_view b) {
  // std::tolower is undefined for negative values other than EOF, hence the casts.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool RateApp::IsStorePageAddress(std::string_view url, std::string_view host) {
  if (host.empty() || url.size() <= HTTPS.size() || !SameLetters(url.substr(0, HTTPS.size()), HTTPS)) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Backslashes are refused because browsers commonly read them as slashes, which would end the
    // host at a different place than the search below.
    if (byte <= 0x20 || byte == 0x7F || c == '\\') return false;
  }
  const std::string_view rest = url.substr(HTTPS.size());
  // A port or user name stays part of the piece compared and makes it differ from the host. With
  // none of these characters, end is npos and substr takes the whole rest.
  const std::size_t end = rest.find_first_of("/?#");
  return SameLetters(rest.substr(0, end), host);
}

void RateApp::OpenAndroidRateURL() {
  const std::string url = Config::GetString("storePage.url");
  const std::string host = Config::GetString("storePage.host");
  if (!IsStorePageAddress(url, host)) {
    Log::Warning("RateApp: the store page address '" + url + "' is not an https address on '" + host + "'; not opening it");
    return;
  }
  Application::OpenURL(url);
}
