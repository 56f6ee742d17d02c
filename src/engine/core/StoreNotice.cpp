#include "engine/core/StoreNotice.h"

#include <utility>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

namespace engine {

namespace {

constexpr Color PANEL_COLOR{0.45f, 0.08f, 0.08f, 0.92f};
constexpr float PANEL_HEIGHT = 90.0f;
constexpr float PANEL_TOP = 24.0f;      // below the top edge
constexpr float PANEL_MARGIN = 0.05f;   // of the screen's width, on either side
constexpr float FONT_SIZE = 34.0f;

const StaticState::Reset NOTICE_RESET(StaticState::ENGINE, [] { StoreNotice::Get().Reset(); });

}  // namespace

StoreNotice& StoreNotice::Get() {
  static StoreNotice notice;
  return notice;
}

void StoreNotice::Request(std::string noticeText) {
  if (!text.empty()) return;
  text = std::move(noticeText);
  pending = true;
}

void StoreNotice::Advance(double realDeltaSeconds) {
  if (pending) {
    pending = false;
    Show();
    return;
  }
  SceneObject* shown = overlay.Get();
  if (!shown) return;
  remaining -= realDeltaSeconds;
  if (remaining <= 0.0) {
    SceneObject::Destroy(*shown);
    overlay = nullptr;
  }
}

void StoreNotice::Reset() {
  text.clear();
  pending = false;
  remaining = 0.0;
  overlay = nullptr;
}

void StoreNotice::Show() {
  SceneObject& root = SceneObject::Create(OVERLAY_NAME);
  SceneObject::DontDestroyOnLoad(root);
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = OVERLAY_SORTING_ORDER;

  SceneObject& panel = SceneObject::Create("_StoreNoticePanel", &root.GetTransform());
  RectTransform& band = panel.AddComponent<RectTransform>();
  band.anchorMin = {PANEL_MARGIN, 0.0f};
  band.anchorMax = {1.0f - PANEL_MARGIN, 0.0f};
  band.pivot = {0.5f, 0.0f};
  band.sizeDelta = {0.0f, PANEL_HEIGHT};
  band.anchoredPosition = {0.0f, PANEL_TOP};
  Image& background = panel.AddComponent<Image>();
  background.SetColor(PANEL_COLOR);
  background.raycastTarget = false;  // taps go through to the game beneath

  SceneObject& label = SceneObject::Create(TEXT_NAME, &panel.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  Text& shownText = label.AddComponent<Text>();
  shownText.SetText(text);
  shownText.fontSize = FONT_SIZE;
  shownText.bestFit = true;

  root.SetLayerRecursively(UI_LAYER);
  overlay = root;
  remaining = SHOW_SECONDS;
}

}  // namespace engine
