// Interface layout, hit testing and pointer routing, as the window and the driver both use them.
#include <gtest/gtest.h>

#include "engine/core/UiSystem.h"
#include "platform/AdaptivePlacement.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Dropdown.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "platform/Input.h"

namespace {

// Tests layout, focus, scrolling and text by running engine frames over small scenes built under
// one canvas. A test changes the scene or queues input, runs a frame so that layout and routing
// catch up, and then compares rectangles, focus or counters. The focus, text, room and scroll
// fixtures below all build on this one and share its canvas. At the starting size one canvas unit
// is one pixel; y grows downwards. Rectangles read before the next frame may still show the old
// layout.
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

  // Counts clicks through a reference, so the caller's integer must outlive the frames that can
  // click. Anchor and pivot coincide: an anchor of (1, 0) puts the button's own top right corner
  // on the parent's.
  SceneObject& AddButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, int& clicks) {
    SceneObject& object = SceneObject::Create(name, &parent);
    object.SetLayer(UI_LAYER);
    object.AddComponent<RectTransform>().Place(anchor, size);
    object.AddComponent<Image>();
    object.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    return object;
  }

  // Two frames with one touch id: the first presses the control under the point, the second
  // releases it there.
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
  // Holds key presses in frame order. Two keys that go down in the same frame are stored in the
  // order of the loop in Update, not in the order they were queued.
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
  // Left centres on x 478, Right on 802 and Below on 640, so Below is 162 from either of them. The
  // arrow test relies on this tie.
  void SetUp() override {
    InterfaceTest::SetUp();
    AddButton("Left", canvas->GetTransform(), {0.35f, 0.4f}, {200, 100}, left);
    AddButton("Right", canvas->GetTransform(), {0.65f, 0.4f}, {200, 100}, right);
    AddButton("Below", canvas->GetTransform(), {0.5f, 0.7f}, {200, 100}, below);
    spy = &SceneObject::Create("Spy").AddComponent<KeySpy>();
    // Layout has to run once before the focus can find the first control by its place on the
    // screen.
    RunFrames(1);
  }

  // Down and up arrive in the same frame, so this also checks that a very short press is not lost.
  void Press(KeyCode key) {
    engine::Engine::QueueKey(key, true);
    engine::Engine::QueueKey(key, false);
    RunFrames(1);
  }

  // Gives an empty string when nothing holds the focus, which the tests compare like any other
  // name.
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
  // Both keys go down before a single frame and neither is released. The count rises from 1 to 2,
  // so the two together made one click.
  engine::Engine::QueueKey(KeyCode::RETURN, true);
  engine::Engine::QueueKey(KeyCode::SPACE, true);
  RunFrames(1);
  EXPECT_EQ(right, 2) << "both confirm keys in one frame are one press";
  Press(KeyCode::ESCAPE);
  // Only Escape was recorded, so the arrow, Return and Space presses before it were all used up by
  // the focus.
  EXPECT_EQ(spy->seen, std::vector<KeyCode>{KeyCode::ESCAPE}) << "Escape stays the game's back key";
}

TEST_F(FocusTest, ADialogOverTheScreenTakesTheFocusAndGivesItBackWhenItCloses) {
  Press(KeyCode::DOWN);
  ASSERT_EQ(Focused(), "Below");
  SceneObject& dialog = SceneObject::Create("Dialog", &canvas->GetTransform());
  dialog.SetLayer(UI_LAYER);
  dialog.AddComponent<RectTransform>().Stretch();
  // The half-transparent image spans the whole canvas. It is this cover, drawn above the earlier
  // buttons, that takes them out of reach of the focus.
  dialog.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.5f));
  int yes = 0, no = 0;
  AddButton("Yes", dialog.GetTransform(), {0.4f, 0.5f}, {150, 80}, yes);
  AddButton("No", dialog.GetTransform(), {0.6f, 0.5f}, {150, 80}, no);
  RunFrames(1);
  EXPECT_EQ(Focused(), "Yes");
  // None of these three directions has another dialog button, though Below and the upper row lie
  // that way behind the cover.
  for (KeyCode key : {KeyCode::DOWN, KeyCode::UP, KeyCode::LEFT}) Press(key);
  EXPECT_EQ(Focused(), "Yes") << "the controls behind the dialog cannot take the focus";
  Press(KeyCode::RIGHT);
  Press(KeyCode::RETURN);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(left + right + below, 0);
  // Hiding the dialog is enough to uncover the buttons; the focus returns to the control that had
  // it, not to the first one in reading order.
  dialog.SetActive(false);
  RunFrames(1);
  EXPECT_EQ(Focused(), "Below") << "the control the dialog covered takes the focus back";
  EventSystem::GetCurrent()->SetSelected(SceneObject::Find("Right")->GetComponent<Button>());
  RunFrames(1);
  EXPECT_EQ(Focused(), "Right") << "a screen can choose where the focus starts";
}

TEST_F(FocusTest, WithoutAControlToFocusTheGameGetsEveryKey) {
  // Two different ways to lose the focus: a control that is not interactable is out of use
  // altogether, while one that is not focusable still answers a tap, as the end of this test
  // shows.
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
  // Vertical navigation gives up just the sideways keys. Up, Down and the confirm keys still
  // belong to the focused control and stay hidden from the game.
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
  // Still the two keys from before the dialog: its buttons keep the default navigation, so this
  // Right moved the focus and did not reach the game.
  EXPECT_EQ(spy->seen.size(), 2u);
}

TEST_F(FocusTest, KeysChooseAnEntryOfADropdownList) {
  // With the three buttons gone the dropdown is the one control left, so it must take the focus.
  for (const char* name : {"Left", "Right", "Below"}) SceneObject::Destroy(*SceneObject::Find(name));
  SceneObject& object = SceneObject::Create("Choice", &canvas->GetTransform());
  object.SetLayer(UI_LAYER);
  object.AddComponent<RectTransform>().Place({0.5f, 0.2f}, {300, 60});
  object.AddComponent<Image>();
  Dropdown& dropdown = object.AddComponent<Dropdown>();
  dropdown.AddOptions({"Default", "Retro", "Night"});
  // Entry 1 is chosen beforehand so that a list opening on its chosen entry can be told from one
  // that opens on its first.
  dropdown.SetValueWithoutNotify(1);
  RunFrames(1);
  ASSERT_EQ(Focused(), "Choice");
  Press(KeyCode::RETURN);
  ASSERT_TRUE(dropdown.IsExpanded());
  // The list was opened during the last frame; one more lets its entries take their places and the
  // focus.
  RunFrames(1);
  EXPECT_EQ(Focused(), "Item 1: Retro") << "the list opens on the chosen entry";
  Press(KeyCode::DOWN);
  Press(KeyCode::RETURN);
  // Down moved from entry 1 to entry 2, and Return chose it and closed the list.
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
  // The button's bottom edge rests 20 above the foot of the screen: 720 - 20 - 100 = 600 for its
  // top, and 640 - 100 = 540 for its left side.
  EXPECT_EQ(button.GetComponent<RectTransform>()->GetScreenRect(), (Rect{540, 600, 200, 100}));
  // Twice the reference size: everything scales by two.
  engine::Engine::SetScreenSize(2560, 1440, 192);
  RunFrames(1);
  EXPECT_EQ(button.GetComponent<RectTransform>()->GetScreenRect(), (Rect{1080, 1200, 400, 200}));
}

TEST_F(InterfaceTest, ADenseScreenGrowsTheScaleUntilTheSmallestControlMeasuresAFingertip) {
  int clicks = 0;
  const Canvas& settings = *canvas->GetComponent<Canvas>();
  SceneObject& button = AddButton("Smallest", canvas->GetTransform(), {0.5f, 0.5f}, {settings.smallestControl, settings.smallestControl}, clicks);
  // Turns the height in pixels into millimetres: pixels divided by dots per inch give inches, and
  // an inch is 25.4 mm.
  const auto millimetres = [&](float dpi) { return button.GetComponent<RectTransform>()->GetScreenRect().height / dpi * 25.4f; };
  // A phone: the reference resolution alone would give 1.68 pixels a unit, 8.5 mm.
  engine::Engine::SetScreenSize(1080, 2400, 420);
  RunFrames(1);
  // Nine millimetres at 420 dots per inch are about 148.8 pixels, so the scale had to rise above
  // what the screen size alone gives.
  EXPECT_NEAR(millimetres(420), 9.0f, 0.01f);
  // A desktop window keeps its scale: one pixel a unit.
  engine::Engine::SetScreenSize(1280, 720, 96);
  RunFrames(1);
  EXPECT_EQ(button.GetComponent<RectTransform>()->GetScreenRect().height, settings.smallestControl);
  // A large screen of low density is scaled by its size alone.
  engine::Engine::SetScreenSize(1920, 1080, 96);
  RunFrames(1);
  // 1920 / 1280 and 1080 / 720 are both 1.5. At this density the control is already larger than a
  // fingertip, so nothing is added.
  EXPECT_EQ(button.GetComponent<RectTransform>()->GetScreenRect().height, settings.smallestControl * 1.5f);
}

TEST_F(InterfaceTest, TheInterfaceKeepsToTheSafeAreaWhileCoversFillTheScreen) {
  SceneObject& content = SceneObject::Create("Content", &canvas->GetTransform());
  content.AddComponent<RectTransform>().Stretch();
  SceneObject& dim = SceneObject::Create("Dim", &content.GetTransform());
  RectTransform& dimRect = dim.AddComponent<RectTransform>();
  dimRect.Stretch();
  // Dim is a child of Content, which is held inside the safe area. The flag makes it fill the
  // whole screen in spite of its parent.
  dimRect.coversScreen = true;
  engine::Engine::SetSafeInsets({30, 100, 20, 50});
  RunFrames(1);
  // The insets read left, top, right, bottom: 1280 - 30 - 20 = 1230 wide and 720 - 100 - 50 = 570
  // high.
  EXPECT_EQ(Screen::GetSafeArea(), (Rect{30, 100, 1230, 570}));
  EXPECT_EQ(content.GetComponent<RectTransform>()->GetScreenRect(), (Rect{30, 100, 1230, 570}));
  EXPECT_EQ(dimRect.GetScreenRect(), (Rect{0, 0, 1280, 720}));
  // Insets that would leave less than half the screen are not believed.
  engine::Engine::SetSafeInsets({0, 400, 0, 0});
  RunFrames(1);
  // An inset of 400 would leave 320 of 720, under the half at 360, so layout uses the full screen
  // as if there were no insets.
  EXPECT_EQ(content.GetComponent<RectTransform>()->GetScreenRect(), (Rect{0, 0, 1280, 720}));
}

TEST_F(InterfaceTest, ATapOnAButtonClicksItOnceAndATapBesideItDoesNothing) {
  int clicks = 0;
  AddButton("Play", canvas->GetTransform(), {0.5f, 0.5f}, {200, 100}, clicks);
  RunFrames(1);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  // The button covers x 540 to 740 and y 310 to 410, so this point is well clear of it.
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
  // Both buttons are centred on (640, 360). At x 500 only the wider one is under the finger, since
  // the narrower one starts at 590.
  engine::Engine::QueueTouch(3, TouchPhase::BEGAN, {500, 360});
  RunFrames(1);
  EXPECT_TRUE(SceneObject::Find("Below")->GetComponent<Button>()->IsPressed()) << "the pressed control is held";
  engine::Engine::QueueTouch(3, TouchPhase::ENDED, {10, 10});
  RunFrames(1);
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(SceneObject::Find("Below")->GetComponent<Button>()->IsPressed());
  std::vector<RaycastResult> hits;
  EventSystem::GetCurrent()->RaycastAll({640, 360}, hits);
  // The raycast reports both buttons under the point, topmost first; a tap goes to the first of
  // them.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].sceneObject->GetName(), "Above");
}

// Destroying the object leaves no current event system. Taps are then dropped without an error and
// the button stays unclicked.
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
  // The hidden child adds neither its height nor a gap: 20 + 100 + 5 = 125. The width of 50 gives
  // way to the group's 300 less 20 of padding.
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
  // The row leaves 330 - 320 = 10 free, half of it on either side, hence x 5. A fourth cell would
  // need 430.
  EXPECT_EQ(at(0), (Rect{5, 0, 100, 50}));
  EXPECT_EQ(at(2), (Rect{225, 0, 100, 50}));
  // The second row holds 100 + 10 + 100 = 210, and half of the remaining 120 is 60. It starts
  // below the first row's 50 and a gap of 10.
  EXPECT_EQ(at(3), (Rect{60, 60, 100, 50}));
  EXPECT_EQ(at(4), (Rect{170, 60, 100, 50}));

  grid.GetComponent<RectTransform>()->sizeDelta = {100, 400};
  RunFrames(1);
  // The fifth cell comes after four cells of 50 with their gaps of 10: 4 * 60 = 240.
  EXPECT_EQ(at(4), (Rect{0, 240, 100, 50})) << "one column when only one fits";
}

// A child that ignores its group's layout (a badge in a corner) keeps its own anchors in the whole
// rectangle of the group, padding and all, and takes no place from the children laid out.
struct OutsideLayoutCase {
  const char* name;
  LayoutDirection direction;
  bool wrap;
  // The rectangle the second child must get when the badge between the two children is left out of
  // the layout.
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
  // The badge's top right corner sits on the group's own corner: 330 - 40 = 290 and y 0, with no
  // padding taken off.
  EXPECT_EQ(badge.GetComponent<RectTransform>()->GetScreenRect(), (Rect{290, 0, 40, 40}));
  // In a column it starts at 20 + 50 + 10 = 80, in a row at 10 + 100 + 10 = 120. Counting the
  // badge would move it on by 50, to 130 or 170.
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
  // No option has the index -1, so the later check for 1 also proves that the listener ran.
  int changes = -1;
  dropdown.onValueChanged.AddListener([&](int value) { changes = value; });
  RunFrames(1);
  Tap(object.GetComponent<RectTransform>()->GetScreenRect().Center());
  ASSERT_TRUE(dropdown.IsExpanded());
  // Picks the second entry, and leaves the pointer null if that child carries no button, so the
  // assertion stops the test before the tap.
  SceneObject* entry = dropdown.GetListObject()->GetTransform().GetChild(1).GetSceneObject().GetComponent<Button>() ? &dropdown.GetListObject()->GetTransform().GetChild(1).GetSceneObject() : nullptr;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetName(), "Item 1: Retro");
  Tap(entry->GetComponent<RectTransform>()->GetScreenRect().Center());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dropdown.GetValue(), 1);
  EXPECT_FALSE(dropdown.IsExpanded());
}

}  // namespace

// Texts are measured as the window draws them: the size shown, whether they fit, where the lines
// stand, and the player's text size.
class TextMeasureTest : public InterfaceTest {
 protected:
  // Labels are centred on the canvas and several in one test overlap, which does no harm because
  // each is measured against its own rectangle. Text starts at the left edge, so the ink's x can
  // be foretold.
  Text& Label(const std::string& text, Vec2 size, bool bestFit) {
    SceneObject& object = SceneObject::Create("Label", &canvas->GetTransform());
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, size);
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.fontSize = 40;
    label.bestFit = bestFit;
    label.alignment = TextAnchor::MIDDLE_LEFT;
    return label;
  }
};

TEST_F(TextMeasureTest, AWordWiderThanItsRectangleDoesNotFitUnlessBestFitShrinksIt) {
  Text& cut = Label("Unbreakablewordofmanyletters", {200, 60}, false);
  Text& shrunk = Label("Unbreakablewordofmanyletters", {200, 60}, true);
  Text& roomy = Label("Wide", {400, 60}, false);
  RunFrames(1);
  EXPECT_FALSE(cut.FitsItsRect());
  // Without best fit the size stays as set and the word simply runs over its rectangle.
  EXPECT_EQ(cut.GetShownFontSize(), 40.0f);
  EXPECT_TRUE(shrunk.FitsItsRect());
  EXPECT_LT(shrunk.GetShownFontSize(), 40.0f);
  EXPECT_LE(shrunk.GetInkRect().width, 200.0f);
  EXPECT_TRUE(roomy.FitsItsRect());
  // Left-aligned, vertically centred inside [440, 330, 400, 60].
  const Rect ink = roomy.GetInkRect();
  EXPECT_EQ(ink.x, 440.0f);
  // The bounds on the width are wide because the exact figure depends on the font's glyphs; the
  // left edge and the middle do not.
  EXPECT_GT(ink.width, 60.0f);
  EXPECT_LT(ink.width, 160.0f);
  EXPECT_NEAR(ink.y + ink.height / 2, 360.0f, 1.0f);
}

TEST_F(TextMeasureTest, TheTextSizeScalesEveryTextAndCanMakeItTooBigForItsRectangle) {
  Text& label = Label("Options", {300, 60}, false);
  RunFrames(1);
  ASSERT_TRUE(label.FitsItsRect());
  const float width = label.GetInkRect().width;
  // The scale is static and applies to every text, so it is set on the class and not on the label.
  // A font size of 40 becomes 60.
  Text::SetSizeScale(1.5f);
  RunFrames(1);
  EXPECT_EQ(label.GetShownFontSize(), 60.0f);
  // Allows five percent, so the scaled text need not be exactly one and a half times as wide.
  EXPECT_NEAR(label.GetInkRect().width, width * 1.5f, width * 0.05f);
  EXPECT_FALSE(label.FitsItsRect()) << "a 60-unit line is taller than its 60-unit rectangle";
}

// Rows and columns that make room: children shrink to what they allow, a column of children
// breaks into more columns when the height runs out, rows grow to their texts, and an element
// takes the place meant for the room its parent gives it.
class RoomTest : public InterfaceTest {
 protected:
  SceneObject& Group(const std::string& name, Vec2 size, LayoutDirection direction, bool wrap) {
    SceneObject& object = SceneObject::Create(name, &canvas->GetTransform());
    object.AddComponent<RectTransform>().Place({0, 0}, size);
    LayoutGroup& group = object.AddComponent<LayoutGroup>();
    group.direction = direction;
    group.wrap = wrap;
    group.spacing = 10;
    group.childAlignment = TextAnchor::UPPER_LEFT;
    return object;
  }
  // The preferred size goes into sizeDelta and the least size into the layout element. A least
  // size of -1 means that the child does not shrink along that axis.
  static SceneObject& Child(const std::string& name, SceneObject& parent, Vec2 preferred, Vec2 least = {-1, -1}) {
    SceneObject& object = SceneObject::Create(name, &parent.GetTransform());
    object.AddComponent<RectTransform>().sizeDelta = preferred;
    LayoutElement& element = object.AddComponent<LayoutElement>();
    element.minWidth = least.x;
    element.minHeight = least.y;
    return object;
  }
  static Rect RectOf(const SceneObject& object) { return object.GetComponent<RectTransform>()->GetScreenRect(); }
};

TEST_F(RoomTest, ARowShortOfRoomShrinksTheChildrenThatMayShrinkByWhatEachCanGive) {
  SceneObject& row = Group("Row", {410, 100}, LayoutDirection::HORIZONTAL, false);
  // 600 wanted in 390 (410 less the two gaps): 210 to give, of the 300 the two that may shrink
  // can, so each gives 105.
  SceneObject& fixed = Child("Fixed", row, {200, 80});
  SceneObject& a = Child("A", row, {200, 80}, {50, -1});
  SceneObject& b = Child("B", row, {200, 80}, {50, -1});
  SceneObject& tall = Child("Tall", Group("Column", {300, 500}, LayoutDirection::VERTICAL, false), {400, 60}, {100, -1});
  RunFrames(1);
  EXPECT_EQ(RectOf(fixed).width, 200.0f);
  EXPECT_NEAR(RectOf(a).width, 95.0f, 0.01f);
  EXPECT_NEAR(RectOf(b).width, 95.0f, 0.01f);
  // The row is filled exactly: 200 + 10 + 95 + 10 + 95 = 410. Each shrinking child can give 150 at
  // most, so 105 keeps it above its least width of 50.
  EXPECT_NEAR(RectOf(b).x + RectOf(b).width, 410.0f, 0.01f);
  // Across a column, a child that may shrink is as wide as the column.
  EXPECT_EQ(RectOf(tall).width, 300.0f);
}

TEST_F(RoomTest, AWrappingColumnStartsANewColumnWhenTheNextChildNoLongerFitsTheHeight) {
  SceneObject& columns = Group("Columns", {1000, 250}, LayoutDirection::VERTICAL, true);
  SceneObject& first = Child("First", columns, {200, 180});
  SceneObject& second = Child("Second", columns, {300, 100});
  SceneObject& third = Child("Third", columns, {250, 120});
  RunFrames(1);
  EXPECT_EQ(RectOf(first), (Rect{0, 0, 200, 180}));
  EXPECT_EQ(RectOf(second), (Rect{210, 0, 300, 100})) << "180 + 10 + 100 is more than 250";
  // Third joins the second column, since 100 + 10 + 120 = 230 stays within 250. That column starts
  // at 200 + 10 = 210.
  EXPECT_EQ(RectOf(third), (Rect{210, 110, 250, 120}));
  // Tall enough, they stack in one column.
  columns.GetComponent<RectTransform>()->sizeDelta = {1000, 500};
  RunFrames(1);
  EXPECT_EQ(RectOf(second), (Rect{0, 190, 300, 100}));
  // All three need 180 + 10 + 100 + 10 + 120 = 420, which fits 500, so the third starts at 300.
  EXPECT_EQ(RectOf(third), (Rect{0, 300, 250, 120}));
  // Too narrow for the columns side by side (200 + 10 + 300), they stay one column below the room.
  columns.GetComponent<RectTransform>()->sizeDelta = {500, 250};
  RunFrames(1);
  // Two columns would need 510 of width and there are 500. Children then run past the foot of the
  // group rather than past its side.
  EXPECT_EQ(RectOf(second), (Rect{0, 190, 300, 100}));
  EXPECT_EQ(RectOf(third), (Rect{0, 300, 250, 120}));
}

TEST_F(RoomTest, AWrappingColumnInAScrollViewTooNarrowForItsColumnsReadsOnBelow) {
  SceneObject& view = Group("View", {400, 250}, LayoutDirection::VERTICAL, true);
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  Child("First", view, {200, 180});
  SceneObject& second = Child("Second", view, {300, 100});
  RunFrames(1);
  EXPECT_EQ(RectOf(second), (Rect{0, 190, 300, 100}));
  // The single column is 180 + 10 + 100 = 290 tall, and the scroll range is what goes beyond the
  // view: 290 - 250 = 40.
  EXPECT_FLOAT_EQ(scroll.GetMaxPosition(), 40.0f) << "290 of content in a view of 250";
  view.GetComponent<RectTransform>()->sizeDelta = {600, 250};
  RunFrames(1);
  EXPECT_EQ(RectOf(second), (Rect{210, 0, 300, 100})) << "side by side where they fit";
  EXPECT_FLOAT_EQ(scroll.GetMaxPosition(), 0.0f);
}

TEST_F(RoomTest, AWrappingColumnInAScrollViewTakesAsManyColumnsAsFitAndReadsOnBelow) {
  // Two columns of 250 fit 520, three do not: five children of 100 go three and two, 320 tall in
  // a view of 250.
  SceneObject& view = Group("View", {520, 250}, LayoutDirection::VERTICAL, true);
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  std::vector<SceneObject*> children;
  for (const char* name : {"A", "B", "C", "D", "E"}) children.push_back(&Child(name, view, {250, 100}));
  RunFrames(1);
  // This child ends at 320, past the view's foot at 250. By height alone a column would hold two
  // children and a third column would be needed, at 770 of width; here the two columns that fit
  // share the five.
  EXPECT_EQ(RectOf(*children[2]), (Rect{0, 220, 250, 100}));
  EXPECT_EQ(RectOf(*children[3]), (Rect{260, 0, 250, 100}));
  EXPECT_EQ(RectOf(*children[4]), (Rect{260, 110, 250, 100}));
  // The taller column sets the range: 3 * 100 + 2 * 10 = 320, less the 250 of the view.
  EXPECT_FLOAT_EQ(scroll.GetMaxPosition(), 70.0f);
}

TEST_F(RoomTest, ARowThatFitsItsTextGrowsWithTheTextAndTheTextSize) {
  SceneObject& column = Group("Column", {300, 700}, LayoutDirection::VERTICAL, false);
  column.GetComponent<LayoutGroup>()->controlChildWidth = true;
  SceneObject& row = Child("Row", column, {300, 60});
  row.GetComponent<LayoutElement>()->fitText = true;
  SceneObject& label = SceneObject::Create("Label", &row.GetTransform());
  // The label keeps 10 units clear of the row on each side, so the row must grow by the text's
  // height and that margin as well.
  label.AddComponent<RectTransform>().Stretch(10);
  Text& text = label.AddComponent<Text>();
  text.fontSize = 30;
  text.SetText("Short");
  SceneObject& below = Child("Below", column, {300, 50});
  RunFrames(1);
  // The preferred height acts as a floor: fitting the text makes a row taller, but not lower than
  // 60.
  EXPECT_EQ(RectOf(row).height, 60.0f) << "one line needs less than the preferred height";
  text.SetText("A sentence long enough to need three or four lines in a row this narrow");
  RunFrames(1);
  const float grown = RectOf(row).height;
  EXPECT_GT(grown, 100.0f);
  EXPECT_TRUE(text.FitsItsRect());
  EXPECT_EQ(RectOf(below).y, RectOf(row).y + grown + 10) << "what follows moves down";
  Text::SetSizeScale(1.5f);
  RunFrames(1);
  // Larger letters also break into more or equal lines, so the row grows with them; the factor is
  // kept below 1.5 because the margin around the text is not scaled.
  EXPECT_GT(RectOf(row).height, grown * 1.3f);
  EXPECT_TRUE(text.FitsItsRect());
}

TEST_F(RoomTest, AnAdaptiveElementTakesTheWidePlaceOnlyWhileItsParentIsWideEnough) {
  SceneObject& parent = SceneObject::Create("Parent", &canvas->GetTransform());
  parent.AddComponent<RectTransform>().Place({0, 0}, {1000, 400});
  SceneObject& title = SceneObject::Create("Title", &parent.GetTransform());
  title.AddComponent<RectTransform>();
  AdaptivePlacement& placement = title.AddComponent<AdaptivePlacement>();
  placement.minWidth = 800;
  // Anchors and pivot at the top middle centre the title: (1000 - 400) / 2 = 300.
  placement.wide.anchorMin = placement.wide.anchorMax = placement.wide.pivot = {0.5f, 0.0f};
  placement.wide.sizeDelta = {400, 80};
  placement.narrow.anchorMin = {0, 0};
  placement.narrow.anchorMax = {1, 0};
  placement.narrow.pivot = {0.5f, 0.0f};
  placement.narrow.anchoredPosition = {0, 100};
  // The narrow anchors span the parent's full width, so a width of 0 here means no difference from
  // the parent: the title becomes 600 wide.
  placement.narrow.sizeDelta = {0, 80};
  RunFrames(1);
  EXPECT_TRUE(placement.IsWide());
  EXPECT_EQ(RectOf(title), (Rect{300, 0, 400, 80}));
  // 600 is below the limit of 800, so the element changes to its narrow place in the next frame.
  parent.GetComponent<RectTransform>()->sizeDelta = {600, 400};
  RunFrames(1);
  EXPECT_FALSE(placement.IsWide());
  EXPECT_EQ(RectOf(title), (Rect{0, 100, 600, 80}));
}

// A scroll view over a list taller than it: the list moves in it by the wheel, a drag and the
// keys' focus, what lies outside the view is neither hit nor focused, and a drag presses nothing.
class ScrollTest : public InterfaceTest {
 protected:
  // The view covers x 100 to 500 and y 100 to 400 on the screen. Row i starts at y 100 + 120 * i
  // less the scroll position, and the tests below take their touch points from that.
  void SetUp() override {
    InterfaceTest::SetUp();
    SceneObject& viewObject = SceneObject::Create("View", &canvas->GetTransform());
    viewObject.AddComponent<RectTransform>().Place({0, 0}, {400, 300}, {100, 100});
    view = &viewObject.AddComponent<ScrollRect>();
    SceneObject& list = SceneObject::Create("List", &viewObject.GetTransform());
    list.AddComponent<RectTransform>().Stretch();
    LayoutGroup& group = list.AddComponent<LayoutGroup>();
    group.controlChildWidth = true;
    group.spacing = 20;
    // Ten rows of 100, 20 apart: 1180 units in a view of 300.
    for (int i = 0; i < 10; ++i) rows.push_back(&AddButton("Row " + std::to_string(i), list.GetTransform(), {0, 0}, {400, 100}, clicks[i]));
    RunFrames(1);
  }
  Rect RowRect(int i) const { return rows[i]->GetComponent<RectTransform>()->GetScreenRect(); }
  std::string Focused() const {
    const Selectable* control = EventSystem::GetCurrent()->GetSelected();
    return control ? control->GetSceneObject().GetName() : "";
  }

  ScrollRect* view = nullptr;
  std::vector<SceneObject*> rows;
  // A member of the fixture, so the references that the buttons' listeners hold stay valid for the
  // whole test.
  int clicks[10] = {};
};

TEST_F(ScrollTest, TheContentIsAsTallAsItsRowsAndMovesUpByTheScroll) {
  EXPECT_EQ(view->GetMaxPosition(), 1180.0f - 300.0f);
  EXPECT_EQ(RowRect(3), (Rect{100, 100 + 3 * 120, 400, 100}));
  view->SetPosition(2000);
  RunFrames(1);
  // The position asked for, 2000, is brought back to the largest one, 1180 - 300 = 880, by the
  // time the frame has run.
  EXPECT_EQ(view->GetPosition(), 880.0f) << "kept within the content";
  // Unscrolled, row 9 starts at 100 + 9 * 120 = 1180; 880 less is 300, so it ends at 400.
  EXPECT_EQ(RowRect(9).y + RowRect(9).height, 400.0f) << "the last row ends at the view's foot";
}

TEST_F(ScrollTest, OnlyWhatShowsInTheViewIsHit) {
  // Row 3 lies below the view (from 460): a tap there reaches nothing.
  Tap({300, 500});
  EXPECT_EQ(clicks[3], 0);
  // Row 0 spans y 100 to 200, inside the view, and shows that taps do get through to rows in
  // sight.
  Tap({300, 150});
  EXPECT_EQ(clicks[0], 1);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointerOnly) {
  engine::Engine::QueueWheel({300, 200}, -2);
  RunFrames(1);
  EXPECT_EQ(view->GetPosition(), 180.0f) << "two notches down";
  engine::Engine::QueueWheel({900, 200}, -2);
  RunFrames(1);
  EXPECT_EQ(view->GetPosition(), 180.0f) << "beside the view";
  // Five notches up would go past the top from 180, so the position stops at 0.
  engine::Engine::QueueWheel({300, 200}, 5);
  RunFrames(1);
  EXPECT_EQ(view->GetPosition(), 0.0f);
}

TEST_F(ScrollTest, AFingerThatDragsScrollsAndPressesNothing) {
  engine::Engine::QueueTouch(1, TouchPhase::BEGAN, {300, 350});
  RunFrames(1);
  // Row 2 spans y 340 to 440, so the finger at 350 has pressed it. Dragging must take this press
  // away again.
  EXPECT_TRUE(rows[2]->GetComponent<Button>()->IsPressed());
  engine::Engine::QueueTouch(1, TouchPhase::MOVED, {300, 345});
  RunFrames(1);
  EXPECT_EQ(view->GetPosition(), 0.0f) << "5 pixels (1.3 mm) is still a tap";
  engine::Engine::QueueTouch(1, TouchPhase::MOVED, {300, 200});
  RunFrames(1);
  // Counted from the last point, 345 - 200 = 145, and not from the first touch at 350, so the view
  // does not jump when the drag begins.
  EXPECT_EQ(view->GetPosition(), 145.0f) << "the view follows the finger from where it had come";
  EXPECT_FALSE(rows[2]->GetComponent<Button>()->IsPressed());
  engine::Engine::QueueTouch(1, TouchPhase::ENDED, {300, 200});
  RunFrames(1);
  // With the list moved by 145, row 2 spans y 195 to 295 and the finger is lifted over it. Without
  // the press being dropped, this release would be a click.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(clicks[i], 0) << i;
}

TEST_F(ScrollTest, TheFocusReachesRowsOutOfSightAndBringsThemIn) {
  EXPECT_EQ(Focused(), "Row 0");
  for (int i = 0; i < 4; ++i) {
    engine::Engine::QueueKey(KeyCode::DOWN, true);
    engine::Engine::QueueKey(KeyCode::DOWN, false);
    RunFrames(1);
  }
  // Row 4 starts at 580 before any scrolling, well below the view's foot at 400, so the focus must
  // be able to go to a row that cannot be seen or tapped yet.
  EXPECT_EQ(Focused(), "Row 4");
  const Rect row = RowRect(4);
  EXPECT_GE(row.y, 100.0f);
  EXPECT_LE(row.y + row.height, 400.0f) << "scrolled into the view";
}

TEST_F(ScrollTest, UpAndDownScrollAViewWithoutControlsThatWay) {
  // A dialog's control above the view holds the focus; below it lie only the view's rows, which a
  // cover hides from the focus: Down reads on in the view.
  for (SceneObject* row : rows) row->GetComponent<Button>()->focusable = false;
  int back = 0;
  // Back stands to the right of the view, which ends at x 500, and above its top edge at 100, so
  // the view lies further down.
  AddButton("Back", canvas->GetTransform(), {0, 0}, {100, 84}, back).GetComponent<RectTransform>()->anchoredPosition = {600, 0};
  RunFrames(1);
  ASSERT_EQ(Focused(), "Back");
  engine::Engine::QueueKey(KeyCode::DOWN, true);
  engine::Engine::QueueKey(KeyCode::DOWN, false);
  RunFrames(2);
  EXPECT_EQ(view->GetPosition(), 180.0f) << "six tenths of the view";
}

TEST_F(RoomTest, AGroupTurnsOnAScreenTooNarrowOrTooShortForItsDirection) {
  SceneObject& buttons = Group("Buttons", {1000, 400}, LayoutDirection::VERTICAL, false);
  LayoutGroup& group = *buttons.GetComponent<LayoutGroup>();
  group.turnBelowHeight = 640;
  SceneObject& first = Child("First", buttons, {200, 84});
  SceneObject& second = Child("Second", buttons, {200, 84});
  // Two children count as a row when their tops are level and the second lies to the right of the
  // first.
  const auto inARow = [&] { return RectOf(second).y == RectOf(first).y && RectOf(second).x > RectOf(first).x; };
  RunFrames(1);
  EXPECT_FALSE(inARow()) << "a column on a 1280 by 720 screen";
  // The scale follows both sides of the screen: the square root of 1280 / 1280 times 500 / 720 is
  // 0.833, and 500 / 0.833 = 600, which is under the limit of 640.
  engine::Engine::SetScreenSize(1280, 500, 96);  // 1536 by 600 canvas units
  RunFrames(1);
  EXPECT_TRUE(inARow()) << "a row on a short screen";
  group.turnBelowHeight = 0;
  group.direction = LayoutDirection::HORIZONTAL;
  // The same rule the other way round: a row turns into a column below 760 units of width. At 1280
  // it stays a row.
  group.turnBelowWidth = 760;
  engine::Engine::SetScreenSize(1280, 720, 96);
  RunFrames(1);
  EXPECT_TRUE(inARow());
  // Width over scale: the size alone would give 1080 / 1.68, about 643 units, and the fingertip
  // rule raises the scale so that still fewer are left. Either is below 760.
  engine::Engine::SetScreenSize(1080, 2400, 420);  // 610 units wide
  RunFrames(1);
  EXPECT_FALSE(inARow()) << "a column on a phone held upright";
  EXPECT_GT(RectOf(second).y, RectOf(first).y);
}

TEST_F(RoomTest, AnElementKeepsToItsLargestSizeAPictureToItsShapeAndALabelCanEndItsRow) {
  SceneObject& dialog = SceneObject::Create("Dialog", &canvas->GetTransform());
  dialog.AddComponent<RectTransform>().Stretch(16);
  LayoutElement& bounds = dialog.AddComponent<LayoutElement>();
  bounds.maxWidth = 640;
  bounds.maxHeight = 300;
  SceneObject& row = Group("Row", {400, 500}, LayoutDirection::HORIZONTAL, true);
  SceneObject& label = Child("Label", row, {250, 40});
  // Without this flag Label and A would share the first row, 250 + 10 + 100 = 360 of 400, and B
  // would stand alone below them.
  label.GetComponent<LayoutElement>()->endsRowWhenWrapped = true;
  SceneObject& a = Child("A", row, {100, 84});
  SceneObject& b = Child("B", row, {100, 84});
  SceneObject& picture = Child("Picture", Group("Column", {300, 900}, LayoutDirection::VERTICAL, false), {200, 10});
  picture.GetComponent<LayoutElement>()->aspectRatio = 2.0f;
  RunFrames(1);
  // Stretched with a margin of 16 it would be 1248 by 688. The limits cut that to 640 by 300, and
  // the rest is split evenly: (1280 - 640) / 2 = 320 and (720 - 300) / 2 = 210.
  EXPECT_EQ(RectOf(dialog), (Rect{320, 210, 640, 300})) << "centred at its largest";
  // The shape wins over the preferred height of 10: a width of 200 at a ratio of 2 gives 100.
  EXPECT_EQ(RectOf(picture).height, 100.0f);
  // 250 + 100 + 100 and the gaps do not fit 400: the label ends its row, the buttons share one.
  EXPECT_EQ(RectOf(a).y, RectOf(b).y);
  EXPECT_GT(RectOf(a).y, RectOf(label).y);
  row.GetComponent<RectTransform>()->sizeDelta.x = 500;
  RunFrames(1);
  // All three need 250 + 10 + 100 + 10 + 100 = 470, which fits 500. The flag has no effect while
  // nothing wraps.
  EXPECT_EQ(RectOf(a).y, RectOf(label).y) << "all on one row where they fit";
}

TEST_F(RoomTest, AScrollViewThatFitsItsContentIsAsTallAsItUpToTheRoomItHasAndScrollsBeyond) {
  SceneObject& dialog = SceneObject::Create("Dialog", &canvas->GetTransform());
  // With fitContent set, the height of 500 is the most the dialog may take, not the height it will
  // have.
  dialog.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {400, 500});
  ScrollRect& scroll = dialog.AddComponent<ScrollRect>();
  LayoutGroup& column = dialog.AddComponent<LayoutGroup>();
  column.spacing = 10;
  column.fitContent = true;
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 2; ++i) rows.push_back(&Child("Row " + std::to_string(i), dialog, {400, 100}));
  RunFrames(1);
  // Two rows and a gap make 210, and around the middle at 360 the top is 360 - 105 = 255.
  EXPECT_EQ(RectOf(dialog), (Rect{440, 255, 400, 210})) << "two rows: as tall as they are, about its middle";
  EXPECT_FALSE(scroll.CanScroll());
  for (int i = 2; i < 6; ++i) rows.push_back(&Child("Row " + std::to_string(i), dialog, {400, 100}));
  RunFrames(1);
  // Six rows need 650, more than the 500 allowed, so the dialog stops at 500 with its top at 360 -
  // 250 = 110.
  EXPECT_EQ(RectOf(dialog), (Rect{440, 110, 400, 500})) << "six rows: its room";
  // What does not fit becomes the scroll range: 650 - 500 = 150.
  EXPECT_EQ(scroll.GetMaxPosition(), 6 * 100 + 5 * 10 - 500.0f);
}
