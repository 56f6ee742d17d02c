// Window input reaches the game once: a mouse click is one touch and one button click, touches
// keep their own fingers, mouse events that SDL makes from touches are ignored, keys map to the
// game's keys.
#include <SDL2/SDL.h>

#include <vector>

#include "FrontEndFixture.h"
#include "SceneBuilders.h"
#include "platform/Button.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "scenes/SoundBank.h"

namespace {

// Records what the game reads from the input in each frame.
class InputSpy final : public ComponentOf<InputSpy> {
 public:
  // Grows by one entry per touch per frame, so a touch held over several frames shows up several
  // times. Tests therefore count phases, not entries.
  std::vector<Touch> touches;
  std::vector<KeyCode> keysDown;
  // Overwritten in each frame, so it holds the value of the latest frame only and a test must read
  // it before running the next one.
  float lastAxis = 0.0f;

 protected:
  void Update() override {
    for (int i = 0; i < Input::GetTouchCount(); ++i) touches.push_back(Input::GetTouch(i));
    // Only the keys in this list are polled. A new case in the key or controller tables needs its
    // game key here too, or the spy records nothing for it.
    for (KeyCode key : {KeyCode::LEFT, KeyCode::RIGHT, KeyCode::UP, KeyCode::DOWN, KeyCode::A, KeyCode::D, KeyCode::SPACE,
                        KeyCode::ESCAPE, KeyCode::RETURN, KeyCode::BACKSPACE}) {
      if (Input::GetKeyDown(key)) keysDown.push_back(key);
    }
    lastAxis = Input::GetAxisRaw(InputAxis::HORIZONTAL);
  }
};

class InputTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    fixture::MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    // The scene object holds the component; the fixture keeps a plain pointer to it, as it does
    // with the button.
    spy = &SceneObject::Create("Spy").AddComponent<InputSpy>();
    SceneObject& canvas = fixture::MakeCanvas();
    Image& image = fixture::MakeImage(canvas, "Button", {0.5f, 0.5f}, {400, 200}, Color::White());
    button = &image.GetSceneObject().AddComponent<Button>();
    // The listener writes to the fixture through this, so clicks counts the button's own
    // callbacks, apart from the touches that the spy sees.
    button->onClick.AddListener([this] { ++clicks; });
    // Keys reach the game itself here; the focus tests below turn the focus on.
    button->focusable = false;
    FrameAndRender();  // lays the button out: 200x100 pixels round the centre
    // Drops whatever the layout frame recorded, so that front() in a test is the first touch that
    // the test itself caused.
    spy->touches.clear();
  }

  // Queues a left button event in window pixels; nothing reacts until a frame pumps the queue.
  // SDL_PushEvent returns 1 when the event was queued and 0 when a filter dropped it. A failed
  // ASSERT leaves only this helper, and the test body runs on.
  static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // Finger positions are fractions of the window, as SDL reports them, not pixels: 0.5 is the
  // middle, whatever the size.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  InputSpy* spy = nullptr;
  Button* button = nullptr;
  // The fixture is built afresh for each test, so the count starts at 0.
  int clicks = 0;
};

TEST_F(InputTest, MouseClickIsOneTouchAndOneClick) {
  // The button covers x 220 to 420 and y 130 to 230, so (320, 180) is its centre. Press and
  // release go into separate frames, so the game sees the touch begin before it ends.
  PushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
  FrameAndRender();
  PushMouse(SDL_MOUSEBUTTONUP, 320, 180);
  // The extra frames give a doubled click or a late second touch time to show up in the counts.
  FrameAndRender(3);
  EXPECT_EQ(clicks, 1);
  int began = 0, ended = 0;
  for (const Touch& touch : spy->touches) {
    // The mouse has the id -1, which keeps it apart from fingers, whose ids start at 0.
    EXPECT_EQ(touch.fingerId, -1);
    began += touch.phase == TouchPhase::BEGAN;
    ended += touch.phase == TouchPhase::ENDED;
  }
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  // Must stop the test here: front() on an empty vector is undefined.
  ASSERT_FALSE(spy->touches.empty());
  EXPECT_EQ(spy->touches.front().position, Vec2(320.0f, 180.0f));
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreIgnored) {
  // The position is that of the button's centre, so an event that slipped through would count as a
  // click. Only the mouse id SDL_TOUCH_MOUSEID tells these events from those of a real mouse.
  PushMouse(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_TOUCH_MOUSEID);
  PushMouse(SDL_MOUSEBUTTONUP, 320, 180, SDL_TOUCH_MOUSEID);
  FrameAndRender(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(spy->touches.empty());
}

TEST_F(InputTest, TapWithAFingerIsOneClickAtItsPixelPosition) {
  // SDL's finger id can be any large number; the game must see it as 0.
  PushFinger(SDL_FINGERDOWN, 987654321, 0.5f, 0.5f);
  FrameAndRender();
  PushFinger(SDL_FINGERUP, 987654321, 0.5f, 0.5f);
  FrameAndRender(2);
  EXPECT_EQ(clicks, 1);
  ASSERT_FALSE(spy->touches.empty());
  EXPECT_EQ(spy->touches.front().fingerId, 0) << "fingers are numbered from 0 as on a phone";
  EXPECT_EQ(spy->touches.front().position, Vec2(WIDTH * 0.5f, HEIGHT * 0.5f));
}

TEST_F(InputTest, SecondFingerGetsTheNextId) {
  // At 640x360 the fingers land at (64, 36) and (576, 324), both outside the button. The first
  // stays down while the second lands, so id 0 is still taken and the second must get 1.
  PushFinger(SDL_FINGERDOWN, 111, 0.1f, 0.1f);
  FrameAndRender();
  PushFinger(SDL_FINGERDOWN, 222, 0.9f, 0.9f);
  FrameAndRender();
  PushFinger(SDL_FINGERUP, 111, 0.1f, 0.1f);
  PushFinger(SDL_FINGERUP, 222, 0.9f, 0.9f);
  FrameAndRender();
  bool sawSecond = false;
  for (const Touch& touch : spy->touches) {
    // Picks out the second finger by place, not by id: 576 lies right of the middle at 320, and 64
    // does not.
    if (touch.phase == TouchPhase::BEGAN && touch.position.x > WIDTH * 0.5f) {
      EXPECT_EQ(touch.fingerId, 1);
      sawSecond = true;
    }
  }
  // Without this the test would pass when the second touch was never seen, as the check in the
  // loop would not run.
  EXPECT_TRUE(sawSecond);
  EXPECT_EQ(clicks, 0) << "both fingers landed beside the button";
}

struct KeyCase {
  SDL_Keycode sdlKey;
  KeyCode gameKey;
  // The horizontal axis expected while the key is held: -1 for left, 1 for right, 0 for keys that
  // do not steer.
  float axis;
};

class KeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, KeyReachesTheGameOnce) {
  const KeyCase& c = GetParam();
  PushKey(SDL_KEYDOWN, c.sdlKey);
  FrameAndRender();
  EXPECT_EQ(spy->lastAxis, c.axis);
  // A second frame with the key still held: the size check below fails if holding reports the key
  // as newly pressed again.
  FrameAndRender();
  PushKey(SDL_KEYUP, c.sdlKey);
  FrameAndRender();
  ASSERT_EQ(spy->keysDown.size(), 1u);
  EXPECT_EQ(spy->keysDown[0], c.gameKey);
  EXPECT_EQ(spy->lastAxis, 0.0f);
}

// The expected game keys are not unique: SDLK_ESCAPE and SDLK_AC_BACK, the back key of a phone,
// both arrive as ESCAPE.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{SDLK_LEFT, KeyCode::LEFT, -1.0f}, KeyCase{SDLK_RIGHT, KeyCode::RIGHT, 1.0f},
                                           KeyCase{SDLK_a, KeyCode::A, -1.0f}, KeyCase{SDLK_d, KeyCode::D, 1.0f},
                                           KeyCase{SDLK_SPACE, KeyCode::SPACE, 0.0f},
                                           KeyCase{SDLK_ESCAPE, KeyCode::ESCAPE, 0.0f},
                                           KeyCase{SDLK_AC_BACK, KeyCode::ESCAPE, 0.0f},
                                           KeyCase{SDLK_RETURN, KeyCode::RETURN, 0.0f},
                                           KeyCase{SDLK_BACKSPACE, KeyCode::BACKSPACE, 0.0f}));

struct ControllerCase {
  Uint8 button;
  KeyCode gameKey;
};

class ControllerButtonTest : public InputTest, public ::testing::WithParamInterface<ControllerCase> {
 protected:
  static void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = button;
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
};

TEST_P(ControllerButtonTest, AControllerButtonActsAsItsKey) {
  const ControllerCase& c = GetParam();
  PushButton(SDL_CONTROLLERBUTTONDOWN, c.button);
  FrameAndRender();
  PushButton(SDL_CONTROLLERBUTTONUP, c.button);
  FrameAndRender();
  ASSERT_EQ(spy->keysDown.size(), 1u);
  EXPECT_EQ(spy->keysDown[0], c.gameKey);
}

// Buttons share the keyboard's game keys, so the expected values are KeyCodes: B and BACK both
// give ESCAPE, A confirms as RETURN and START gives SPACE.
INSTANTIATE_TEST_SUITE_P(Buttons, ControllerButtonTest,
                         ::testing::Values(ControllerCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LEFT},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RIGHT},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UP},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DOWN},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_A, KeyCode::RETURN},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_B, KeyCode::ESCAPE},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_BACK, KeyCode::ESCAPE},
                                           ControllerCase{SDL_CONTROLLER_BUTTON_START, KeyCode::SPACE}));

// A plain TEST_F on a parameterised fixture runs once and has no parameter, so GetParam must not
// be called here.
TEST_F(ControllerButtonTest, TheDpadSteersAndAPressesTheFocusedButton) {
  PushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  FrameAndRender();
  EXPECT_EQ(spy->lastAxis, -1.0f);
  PushButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  FrameAndRender();
  EXPECT_EQ(spy->lastAxis, 0.0f);
  // Focus comes on only after the steering checks, because until then the keys are meant for the
  // game. Nothing selects the button by hand: one frame of the event system has to do it.
  button->focusable = true;
  FrameAndRender();
  ASSERT_EQ(EventSystem::GetCurrent()->GetSelected(), button);
  PushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  FrameAndRender();
  // The button is still held here, so a press from the controller clicks at once, while a mouse
  // click waits for the release.
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, UnknownKeysAreNotInput) {
  PushKey(SDL_KEYDOWN, SDLK_q);
  FrameAndRender();
  // Shows that none of the ten keys the spy polls was set by q.
  EXPECT_TRUE(spy->keysDown.empty());
}

TEST_F(InputTest, ClickPlaysTheClickSound) {
  // A long clip, so that it is still sounding when the test looks.
  frontEnd.SetClickSound(SoundBank::Flawless());
  PushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
  FrameAndRender();
  // The press alone is silent; the sound belongs to the click, which comes with the release.
  EXPECT_EQ(frontEnd.GetPlayingVoices(), 0);
  PushMouse(SDL_MOUSEBUTTONUP, 320, 180);
  FrameAndRender();
  ASSERT_EQ(clicks, 1);
  EXPECT_EQ(frontEnd.GetPlayingVoices(), 1);
}

TEST_F(InputTest, QuitEventAsksTheEngineToQuit) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  // Pumps the queue without running a frame, so the request must be set by the event handling
  // itself.
  frontEnd.PumpEvents();
  EXPECT_TRUE(engine::Engine::IsQuitRequested());
}

}  // namespace
