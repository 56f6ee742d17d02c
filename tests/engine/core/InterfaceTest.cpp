// Interface layout, hit testing and pointer routing, as the window and the driver both use them.
#include <gtest/gtest.h>

#include "engine/core/UiSystem.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Dropdown.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "platform/Input.h"

namespace {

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

  SceneObject& AddButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, int& clicks) {
    SceneObject& object = SceneObject::Create(name, &parent);
    object.SetLayer(UI_LAYER);
    object.AddComponent<RectTransform>().Place(anchor, size);
    object.AddComponent<Image>();
    object.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    return object;
  }

  void Tap(Vec2 at) {
    engine::Engine::QueueTouch(5, TouchPhase::BEGAN, at);
    RunFrames(1);
    engine::Engine::QueueTouch(5, TouchPhase::ENDED, at);
    RunFrames(1);
  }

  SceneObject* canvas = nullptr;
};

// Records which keys the game saw go down, frame by frame.
class KeySpy final : public ComponentOf<KeySpy> {
 public:
  std::vector<KeyCode> seen;

 protected:
  void Update() override {
    for (KeyCode key : {KeyCode::LEFT, KeyCode::RIGHT, KeyCode::UP, KeyCode::DOWN, KeyCode::SPACE, KeyCode::RETURN, KeyCode::ESCAPE}) {
      if (Input::GetKeyDown(key)) seen.push_back(key);
    }
  }
};

// Two buttons in a row and one below them: the little menu the focus tests move through.
class FocusTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    AddButton("Left", canvas->GetTransform(), {0.35f, 0.4f}, {200, 100}, left);
    AddButton("Right", canvas->GetTransform(), {0.65f, 0.4f}, {200, 100}, right);
    AddButton("Below", canvas->GetTransform(), {0.5f, 0.7f}, {200, 100}, below);
    spy = &SceneObject::Create("Spy").AddComponent<KeySpy>();
    RunFrames(1);
  }

  void Press(KeyCode key) {
    engine::Engine::QueueKey(key, true);
    engine::Engine::QueueKey(key, false);
    RunFrames(1);
  }

  std::string Focused() const {
    const Selectable* control = EventSystem::GetCurrent()->GetSelected();
    return control ? control->GetSceneObject().GetName() : "";
  }

  int left = 0, right = 0, below = 0;
  KeySpy* spy = nullptr;
};

TEST_F(FocusTest, ArrowsMoveTheFocusToTheNearestControlAndReturnOrSpaceClickIt) {
  EXPECT_EQ(Focused(), "Left") << "the first control in reading order holds the focus";
  Press(KeyCode::RIGHT);
  EXPECT_EQ(Focused(), "Right");
  Press(KeyCode::RIGHT);
  EXPECT_EQ(Focused(), "Right") << "nothing further right: the focus stays";
  Press(KeyCode::DOWN);
  EXPECT_EQ(Focused(), "Below");
  Press(KeyCode::UP);
  EXPECT_EQ(Focused(), "Left") << "both are as far up; the nearer one wins ties by the order of the screen";
  Press(KeyCode::RETURN);
  EXPECT_EQ(left, 1);
  Press(KeyCode::RIGHT);
  Press(KeyCode::SPACE);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(below, 0);
  EXPECT_TRUE(spy->seen.empty()) << "keys the focus used do not reach the game";
  engine::Engine::QueueKey(KeyCode::RETURN, true);
  engine::Engine::QueueKey(KeyCode::SPACE, true);
  RunFrames(1);
  EXPECT_EQ(right, 2) << "both confirm keys in one frame are one press";
  Press(KeyCode::ESCAPE);
  EXPECT_EQ(spy->seen, std::vector<KeyCode>{KeyCode::ESCAPE}) << "Escape stays the game's back key";
}

TEST_F(FocusTest, ADialogOverTheScreenTakesTheFocusAndGivesItBackWhenItCloses) {
  Press(KeyCode::DOWN);
  ASSERT_EQ(Focused(), "Below");
  SceneObject& dialog = SceneObject::Create("Dialog", &canvas->GetTransform());
  dialog.SetLayer(UI_LAYER);
  dialog.AddComponent<RectTransform>().Stretch();
  dialog.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.5f));
  int yes = 0, no = 0;
  AddButton("Yes", dialog.GetTransform(), {0.4f, 0.5f}, {150, 80}, yes);
  AddButton("No", dialog.GetTransform(), {0.6f, 0.5f}, {150, 80}, no);
  RunFrames(1);
  EXPECT_EQ(Focused(), "Yes");
  for (KeyCode key : {KeyCode::DOWN, KeyCode::UP, KeyCode::LEFT}) Press(key);
  EXPECT_EQ(Focused(), "Yes") << "the controls behind the dialog cannot take the focus";
  Press(KeyCode::RIGHT);
  Press(KeyCode::RETURN);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(left + right + below, 0);
  dialog.SetActive(false);
  RunFrames(1);
  EXPECT_EQ(Focused(), "Below") << "the control the dialog covered takes the focus back";
  EventSystem::GetCurrent()->SetSelected(SceneObject::Find("Right")->GetComponent<Button>());
  RunFrames(1);
  EXPECT_EQ(Focused(), "Right") << "a screen can choose where the focus starts";
}

TEST_F(FocusTest, WithoutAControlToFocusTheGameGetsEveryKey) {
  for (const char* name : {"Left", "Right"}) SceneObject::Find(name)->GetComponent<Button>()->interactable = false;
  SceneObject::Find("Below")->GetComponent<Button>()->focusable = false;
  RunFrames(1);
  EXPECT_EQ(Focused(), "");
  Press(KeyCode::LEFT);
  Press(KeyCode::RETURN);
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::LEFT, KeyCode::RETURN}), spy->seen);
  EXPECT_EQ(left + right + below, 0);
  // A tap still presses the control keys cannot reach.
  Tap(SceneObject::Find("Below")->GetComponent<RectTransform>()->GetScreenRect().Center());
  EXPECT_EQ(below, 1);
}

TEST_F(FocusTest, AControlWithVerticalNavigationLeavesLeftAndRightToTheGame) {
  for (const char* name : {"Left", "Right", "Below"}) SceneObject::Find(name)->GetComponent<Button>()->navigation = Navigation::VERTICAL;
  ASSERT_EQ(Focused(), "Left");
  Press(KeyCode::RIGHT);
  Press(KeyCode::LEFT);
  EXPECT_EQ(Focused(), "Left") << "Left and Right do not move the focus";
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::RIGHT, KeyCode::LEFT}), spy->seen) << "the game sees them";
  Press(KeyCode::DOWN);
  EXPECT_EQ(Focused(), "Below") << "Up and Down still move it";
  Press(KeyCode::RETURN);
  EXPECT_EQ(below, 1);
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::RIGHT, KeyCode::LEFT}), spy->seen) << "the focus took Down and Return";
  // Under a dialog whose controls navigate every way, Left and Right are the dialog's again.
  SceneObject& dialog = SceneObject::Create("Dialog", &canvas->GetTransform());
  dialog.SetLayer(UI_LAYER);
  dialog.AddComponent<RectTransform>().Stretch();
  dialog.AddComponent<Image>();
  int yes = 0, no = 0;
  AddButton("Yes", dialog.GetTransform(), {0.4f, 0.5f}, {150, 80}, yes);
  AddButton("No", dialog.GetTransform(), {0.6f, 0.5f}, {150, 80}, no);
  RunFrames(1);
  Press(KeyCode::RIGHT);
  EXPECT_EQ(Focused(), "No");
  EXPECT_EQ(spy->seen.size(), 2u);
}

TEST_F(FocusTest, KeysChooseAnEntryOfADropdownList) {
  for (const char* name : {"Left", "Right", "Below"}) SceneObject::Destroy(*SceneObject::Find(name));
  SceneObject& object = SceneObject::Create("Choice", &canvas->GetTransform());
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place({0.5f, 0.2f}, {300, 60});
  object.AddComponent<Image>();
  Dropdown& dropdown = object.AddComponent<Dropdown>();
  dropdown.AddOptions({"Default", "Retro", "Night"});
  dropdown.SetValueWithoutNotify(1);
  RunFrames(1);
  ASSERT_EQ(Focused(), "Choice");
  Press(KeyCode::RETURN);
  ASSERT_TRUE(dropdown.IsExpanded());
  RunFrames(1);
  EXPECT_EQ(Focused(), "Item 1: Retro") << "the list opens on the chosen entry";
  Press(KeyCode::DOWN);
  Press(KeyCode::RETURN);
  EXPECT_EQ(dropdown.GetValue(), 2);
  EXPECT_FALSE(dropdown.IsExpanded());
  RunFrames(1);
  EXPECT_EQ(Focused(), "Choice") << "the focus goes back to the list's control";
}

TEST_F(InterfaceTest, AnchorsPivotsAndCanvasScaleGiveScreenRectangles) {
  int clicks = 0;
  SceneObject& button = AddButton("Play", canvas->GetTransform(), {0.5f, 1.0f}, {200, 100}, clicks);
  button.GetComponent<RectTransform>()->anchoredPosition = {0, -20};
  RunFrames(1);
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
  EXPECT_EQ(second.GetComponent<RectTransform>()->GetScreenRect(), (Rect{10, 125, 280, 40}));
}

TEST_F(InterfaceTest, AWrappingRowStartsANewRowWhenTheNextChildNoLongerFits) {
  SceneObject& grid = SceneObject::Create("Grid", &canvas->GetTransform());
  grid.AddComponent<RectTransform>().Place({0, 0}, {330, 400});
  LayoutGroup& group = grid.AddComponent<LayoutGroup>();
  group.direction = LayoutDirection::HORIZONTAL;
  group.wrap = true;
  group.spacing = 10;
  group.childAlignment = TextAnchor::UPPER_CENTER;
  int ignored = 0;
  std::vector<SceneObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&AddButton("Cell" + std::to_string(i), grid.GetTransform(), {0, 0}, {100, 50}, ignored));
  RunFrames(1);
  // Three of 100 with two gaps of 10 fill 320 of the 330; the last two centre in the second row.
  const auto at = [&](int i) { return cells[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->GetScreenRect(); };
  EXPECT_EQ(at(0), (Rect{5, 0, 100, 50}));
  EXPECT_EQ(at(2), (Rect{225, 0, 100, 50}));
  EXPECT_EQ(at(3), (Rect{60, 60, 100, 50}));
  EXPECT_EQ(at(4), (Rect{170, 60, 100, 50}));

  grid.GetComponent<RectTransform>()->sizeDelta = {100, 400};
  RunFrames(1);
  EXPECT_EQ(at(4), (Rect{0, 240, 100, 50})) << "one column when only one fits";
}

// A child that ignores its group's layout (a badge in a corner) keeps its own anchors in the whole
// rectangle of the group, padding and all, and takes no place from the children laid out.
struct OutsideLayoutCase {
  const char* name;
  LayoutDirection direction;
  bool wrap;
  Rect second;
};

class OutsideLayoutTest : public InterfaceTest, public ::testing::WithParamInterface<OutsideLayoutCase> {};

TEST_P(OutsideLayoutTest, AChildIgnoringTheLayoutKeepsItsAnchorsAndTakesNoPlace) {
  SceneObject& group = SceneObject::Create("Group", &canvas->GetTransform());
  group.AddComponent<RectTransform>().Place({0, 0}, {330, 400});
  LayoutGroup& layout = group.AddComponent<LayoutGroup>();
  layout.direction = GetParam().direction;
  layout.wrap = GetParam().wrap;
  layout.padding = {10, 20, 10, 20};
  layout.spacing = 10;
  layout.childAlignment = TextAnchor::UPPER_LEFT;
  int ignored = 0;
  SceneObject& first = AddButton("First", group.GetTransform(), {0, 0}, {100, 50}, ignored);
  SceneObject& badge = AddButton("Badge", group.GetTransform(), {1, 0}, {40, 40}, ignored);
  badge.AddComponent<LayoutElement>().ignoreLayout = true;
  SceneObject& second = AddButton("Second", group.GetTransform(), {0, 0}, {100, 50}, ignored);
  RunFrames(1);
  EXPECT_EQ(first.GetComponent<RectTransform>()->GetScreenRect(), (Rect{10, 20, 100, 50}));
  EXPECT_EQ(badge.GetComponent<RectTransform>()->GetScreenRect(), (Rect{290, 0, 40, 40}));
  EXPECT_EQ(second.GetComponent<RectTransform>()->GetScreenRect(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Groups, OutsideLayoutTest,
                         ::testing::Values(OutsideLayoutCase{"Column", LayoutDirection::VERTICAL, false, {10, 80, 100, 50}},
                                           OutsideLayoutCase{"Row", LayoutDirection::HORIZONTAL, false, {120, 20, 100, 50}},
                                           OutsideLayoutCase{"WrappedRow", LayoutDirection::HORIZONTAL, true, {120, 20, 100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceTest, ADropdownOpensItsListAndTappingAnEntryChoosesIt) {
  SceneObject& object = SceneObject::Create("Choice", &canvas->GetTransform());
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place({0.5f, 0.2f}, {300, 60});
  object.AddComponent<Image>();
  Dropdown& dropdown = object.AddComponent<Dropdown>();
  dropdown.AddOptions({"Default", "Retro"});
  int changes = -1;
  dropdown.onValueChanged.AddListener([&](int value) { changes = value; });
  RunFrames(1);
  Tap(object.GetComponent<RectTransform>()->GetScreenRect().Center());
  ASSERT_TRUE(dropdown.IsExpanded());
  SceneObject* entry = dropdown.GetListObject()->GetTransform().GetChild(1).GetSceneObject().GetComponent<Button>() ? &dropdown.GetListObject()->GetTransform().GetChild(1).GetSceneObject() : nullptr;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetName(), "Item 1: Retro");
  Tap(entry->GetComponent<RectTransform>()->GetScreenRect().Center());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dropdown.GetValue(), 1);
  EXPECT_FALSE(dropdown.IsExpanded());
}

}  // namespace
