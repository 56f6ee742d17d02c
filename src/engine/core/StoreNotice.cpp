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
constexpr float PANEL_HEIGHT = 100.0f;
constexpr float PANEL_TOP = 24.0f;    // below the top edge
constexpr float PANEL_LEFT = 24.0f;   // from the left edge
// The top right corner stays free: the menus show the coin balance there (210 wide, 24 from the
// edge), and the player needs it while the notice is up, at the start of the game.
constexpr float PANEL_RIGHT = 24.0f + 210.0f + 24.0f;
constexpr float FONT_SIZE = 34.0f;

const StaticState::Reset NOTICE_RESET(StaticState::ENGINE, [] { StoreNotice::Get().Reset(); });

}  // namespace

StoreNotice& StoreNotice::Get() {
  static StoreNotice notice;
  return notice;
}

void StoreNotice::Request(std::string noticeText) {
  // The stored text doubles as the mark that a notice was requested, so later requests are
  // dropped.
  if (!text.empty()) return;
  text = std::move(noticeText);
  pending = true;
}

void StoreNotice::Advance(double realDeltaSeconds) {
  if (pending) {
    pending = false;
    Show();
    // The frame that builds the notice does not count against its time.
    return;
  }
  SceneObject* shown = overlay.Get();
  // Nothing is shown, or the overlay was destroyed elsewhere.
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
  band.anchorMin = {0.0f, 0.0f};
  band.anchorMax = {1.0f, 0.0f};
  band.pivot = {0.5f, 0.0f};
  band.sizeDelta = {-(PANEL_LEFT + PANEL_RIGHT), PANEL_HEIGHT};
  band.anchoredPosition = {(PANEL_LEFT - PANEL_RIGHT) / 2.0f, PANEL_TOP};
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
