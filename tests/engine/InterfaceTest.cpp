// Interface layout, hit testing and pointer routing, as the window and the driver both use them.
#include <gtest/gtest.h>

#include "engine/core/UiSystem.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Dropdown.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"

namespace {

// Drives the interface through whole engine frames: a test builds controls under one canvas, runs
// a frame so that layout sets the rectangles, then queues touches and reads click counters or
// screen rectangles. The canvas takes the screen's own 1280 by 720 as its reference, so one canvas
// unit is one pixel until a test changes the screen size. Screen coordinates start at the top left
// and y grows downwards. An EventSystem object has to exist for taps to reach controls.
class InterfaceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Engine::SetScreenSize(1280, 720, 96);
    SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    canvas = &SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>().referenceResolution = {1280, 720};
    canvas->AddComponent<RectTransform>().Stretch();
  }

  // The listener keeps a reference to the caller's counter, so the counter must live for as long
  // as frames can still click the button. A later button under the same parent lies above an
  // earlier one.
  SceneObject& AddButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, int& clicks) {
    SceneObject& object = SceneObject::Create(name, &parent);
    object.SetLayer(UI_LAYER);
    object.AddComponent<RectTransform>().Place(anchor, size);
    object.AddComponent<Image>();
    object.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    return object;
  }

  // Press and release go into separate frames under the same touch id, so the control is seen
  // pressed before the release completes the click.
  void Tap(Vec2 at) {
    engine::Engine::QueueTouch(5, TouchPhase::BEGAN, at);
    RunFrames(1);
    engine::Engine::QueueTouch(5, TouchPhase::ENDED, at);
    RunFrames(1);
  }

  SceneObject* canvas = nullptr;
};

TEST_F(InterfaceTest, AnchorsPivotsAndCanvasScaleGiveScreenRectangles) {
  int clicks = 0;
  SceneObject& button = AddButton("Play", canvas->GetTransform(), {0.5f, 1.0f}, {200, 100}, clicks);
  button.GetComponent<RectTransform>()->anchoredPosition = {0, -20};
  RunFrames(1);
  // The bottom centre of the button sits on the anchor: x is 1280 / 2 - 200 / 2 = 540, and y is
  // 720 - 20 - 100 = 600.
  EXPECT_EQ(button.GetComponent<RectTransform>()->GetScreenRect(), (Rect{540, 600, 200, 100}));
  // Twice the reference size: everything scales by two.
  engine::Engine::SetScreenSize(2560, 1440, 192);
  RunFrames(1);
  EXPECT_EQ(button.GetComponent<RectTransform>()->GetScreenRect(), (Rect{1080, 1200, 400, 200}));
}

TEST_F(InterfaceTest, ATapOnAButtonClicksItOnceAndATapBesideItDoesNothing) {
  int clicks = 0;
  AddButton("Play", canvas->GetTransform(), {0.5f, 0.5f}, {200, 100}, clicks);
  RunFrames(1);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InterfaceTest, TheTopmostElementTakesTheTapAndAReleaseElsewhereIsNoClick) {
  int below = 0, above = 0;
  AddButton("Below", canvas->GetTransform(), {0.5f, 0.5f}, {400, 400}, below);
  AddButton("Above", canvas->GetTransform(), {0.5f, 0.5f}, {100, 100}, above);
  RunFrames(1);
  Tap({640, 360});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // Below spans x 440 to 840 and Above 590 to 690, so x 500 touches Below alone. The release at
  // (10, 10) is outside both and must end the press without a click.
  engine::Engine::QueueTouch(3, TouchPhase::BEGAN, {500, 360});
  RunFrames(1);
  EXPECT_TRUE(SceneObject::Find("Below")->GetComponent<Button>()->IsPressed()) << "the pressed control is held";
  engine::Engine::QueueTouch(3, TouchPhase::ENDED, {10, 10});
  RunFrames(1);
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(SceneObject::Find("Below")->GetComponent<Button>()->IsPressed());
  std::vector<RaycastResult> hits;
  EventSystem::GetCurrent()->RaycastAll({640, 360}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].sceneObject->GetName(), "Above");
}

TEST_F(InterfaceTest, WithoutAnEventSystemTapsReachNoControl) {
  int clicks = 0;
  AddButton("Play", canvas->GetTransform(), {0.5f, 0.5f}, {200, 100}, clicks);
  SceneObject::Destroy(*SceneObject::Find("EventSystem"));
  RunFrames(1);
  EXPECT_EQ(EventSystem::GetCurrent(), nullptr);
  Tap({640, 360});
  EXPECT_EQ(clicks, 0);
}

TEST_F(InterfaceTest, AVerticalGroupStacksActiveChildrenAndSkipsInactiveOnes) {
  SceneObject& list = SceneObject::Create("List", &canvas->GetTransform());
  list.AddComponent<RectTransform>().Place({0, 0}, {300, 600});
  LayoutGroup& group = list.AddComponent<LayoutGroup>();
  group.padding = {10, 20, 10, 20};
  group.spacing = 5;
  group.controlChildWidth = true;
  int ignored = 0;
  SceneObject& first = AddButton("First", list.GetTransform(), {0, 0}, {50, 100}, ignored);
  AddButton("Hidden", list.GetTransform(), {0, 0}, {50, 100}, ignored).SetActive(false);
  SceneObject& second = AddButton("Second", list.GetTransform(), {0, 0}, {50, 40}, ignored);
  RunFrames(1);
  EXPECT_EQ(first.GetComponent<RectTransform>()->GetScreenRect(), (Rect{10, 20, 280, 100}));
  // Second starts at 20 of padding + 100 for First + 5 of spacing = 125. Had the inactive child
  // kept its place, it would start at 230. The width is 300 less 10 on either side.
  EXPECT_EQ(second.GetComponent<RectTransform>()->GetScreenRect(), (Rect{10, 125, 280, 40}));
}

TEST_F(InterfaceTest, ADropdownOpensItsListAndTappingAnEntryChoosesIt) {
  SceneObject& object = SceneObject::Create("Choice", &canvas->GetTransform());
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place({0.5f, 0.2f}, {300, 60});
  object.AddComponent<Image>();
  Dropdown& dropdown = object.AddComponent<Dropdown>();
  dropdown.AddOptions({"Default", "Retro"});
  // Starts at -1, which is no option's index, so a listener that never ran cannot pass for a
  // choice of entry 0.
  int changes = -1;
  dropdown.onValueChanged.AddListener([&](int value) { changes = value; });
  RunFrames(1);
  Tap(object.GetComponent<RectTransform>()->GetScreenRect().Center());
  ASSERT_TRUE(dropdown.IsExpanded());
  // Child 1 of the list object is the second option. Without a Button on it the pointer stays
  // null, and the assertion below ends the test before the tap uses it.
  SceneObject* entry = dropdown.GetListObject()->GetTransform().GetChild(1).GetSceneObject().GetComponent<Button>() ? &dropdown.GetListObject()->GetTransform().GetChild(1).GetSceneObject() : nullptr;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetName(), "Item 1: Retro");
  Tap(entry->GetComponent<RectTransform>()->GetScreenRect().Center());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dropdown.GetValue(), 1);
  EXPECT_FALSE(dropdown.IsExpanded());
}

}  // namespace
