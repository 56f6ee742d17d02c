/*
 * Forwards the platform's advertisement calls to the single LocalAdvertisement, which holds the
 * state; ads count as supported here without asking it.
 */
#include "platform/Advertisement.h"

#include <utility>

#include "engine/core/LocalAdvertisement.h"

bool Advertisement::IsSupported() { return true; }

void Advertisement::Initialize(std::string_view gameId, bool testMode) {
  engine::LocalAdvertisement::Get().Initialize(gameId, testMode);
}

bool Advertisement::IsInitialized() { return engine::LocalAdvertisement::Get().IsInitialized(); }

const std::string& Advertisement::GetGameId() { return engine::LocalAdvertisement::Get().GetGameId(); }

bool Advertisement::IsReady(std::string_view placementId) { return engine::LocalAdvertisement::Get().IsReady(placementId); }

void Advertisement::Show(std::string_view placementId, ShowOptions options) {
  // Only the result callback is passed on, moved out of the options, which this function owns as a
  // by-value parameter.
  engine::LocalAdvertisement::Get().Show(placementId, std::move(options.resultCallback));
}
