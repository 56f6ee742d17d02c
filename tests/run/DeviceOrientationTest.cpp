// Orientation changes and whether a touch lands on an interface button.
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "run/DeviceOrientationManager.h"
#include "run/InputManager.h"
#include "support/EngineFixture.h"

namespace {

class DeviceOrientationTest : public EngineTest {};

// The manager sorts orientations into landscape and portrait and raises its event only when that
// sort changes, so turns within one of them pass unnoticed.
TEST_F(DeviceOrientationTest, OnlyTurnsBetweenLandscapeAndPortraitRaiseTheEvent) {
  engine::Engine::SetDeviceOrientation(DeviceOrientation::PORTRAIT);
  auto& manager = SceneObject::Create("Orientation").AddComponent<DeviceOrientationManager>();
  int changes = 0;
  // Added before the first frame, so an event raised merely by starting in portrait would be
  // counted and break the first step.
  manager.AddOrientationChangeHandler([&] { ++changes; });
  RunFrames(1);
  const std::pair<DeviceOrientation, int> steps[] = {
      {DeviceOrientation::LANDSCAPE_LEFT, 1},  {DeviceOrientation::LANDSCAPE_RIGHT, 1}, {DeviceOrientation::FACE_UP, 1},
      {DeviceOrientation::LANDSCAPE_LEFT, 1},  {DeviceOrientation::PORTRAIT, 2},        {DeviceOrientation::PORTRAIT_UPSIDE_DOWN, 2}};
  // The expected numbers are running totals, so the order of the steps matters. Face up belongs to
  // neither kind and must not make the manager forget landscape: the return to LANDSCAPE_LEFT
  // after it still leaves the total at 1.
  for (const auto& [orientation, expected] : steps) {
    engine::Engine::SetDeviceOrientation(orientation);
    RunFrames(1);
    EXPECT_EQ(changes, expected) << static_cast<int>(orientation);
  }
}

// Builds a canvas with three touchable elements that differ in one respect from a real button: the
// label lacks the Button component, and the last one has it but sits on another layer.
class PressedButtonTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    button = &Element(canvas, "Pause", {0.1f, 0.1f}, UI_LAYER);
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    label = &Element(canvas, "Score", {0.5f, 0.1f}, UI_LAYER);
    // The label must be able to catch the touch. Otherwise the test would only show that nothing
    // was hit, not that a hit without a button is refused.
    label->AddComponent<Text>().raycastTarget = true;
    otherLayer = &Element(canvas, "Effects", {0.9f, 0.1f}, DEFAULT_LAYER);
    otherLayer->AddComponent<Image>();
    otherLayer->AddComponent<Button>();
    RunFrames(1);
  }
  SceneObject& Element(SceneObject& canvas, const char* name, Vec2 anchor, int layer) {
    SceneObject& object = SceneObject::Create(name, &canvas.GetTransform());
    object.SetLayer(layer);
    object.AddComponent<RectTransform>().Place(anchor, {100, 60});
    return object;
  }
  // Touches the middle of the target and asks InputManager while the finger is still down. The
  // queued touch is readable only after a frame, and the two frames after the release clear it, so
  // that touch 0 is the new one in the next call.
  bool Pressed(SceneObject& target) {
    const Vec2 at = target.GetComponent<RectTransform>()->GetScreenRect().Center();
    engine::Engine::QueueTouch(1, TouchPhase::BEGAN, at);
    RunFrames(1);
    const bool result = InputManager::PressedButton(Input::GetTouch(0));
    engine::Engine::QueueTouch(1, TouchPhase::ENDED, at);
    RunFrames(2);
    return result;
  }
  // Set in SetUp and not owned here; the objects belong to the scene.
  SceneObject* button = nullptr;
  SceneObject* label = nullptr;
  SceneObject* otherLayer = nullptr;
};

TEST_F(PressedButtonTest, OnlyAButtonOnTheInterfaceLayerCountsAsPressed) {
  EXPECT_TRUE(Pressed(*button));
  EXPECT_FALSE(Pressed(*label)) << "a label without a button steers";
  EXPECT_FALSE(Pressed(*otherLayer)) << "a button outside the interface layer steers";
  engine::Engine::QueueTouch(1, TouchPhase::BEGAN, {640, 600});
  RunFrames(1);
  EXPECT_FALSE(InputManager::PressedButton(Input::GetTouch(0))) << "the open road steers";
  engine::Engine::QueueTouch(1, TouchPhase::ENDED, {640, 600});
  RunFrames(2);
}

TEST_F(PressedButtonTest, WithoutAnEventSystemNoTouchCountsAsPressed) {
  SceneObject::Destroy(*SceneObject::Find("EventSystem"));
  // Lets the removal take effect before the touch is made. The button itself is unchanged, so the
  // answer can differ only because of the missing event system.
  RunFrames(1);
  EXPECT_FALSE(Pressed(*button));
}

}  // namespace
