// The player's car in a real run: the starting lane, steps by keys, taps and calls, reversed
// steering, the cheat sequences, the camera placement and follow mode, the highlight marker.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/RectTransform.h"
#include "support/RunFixture.h"
#include "track/Wave.h"

namespace {

// The steering taps land a quarter of the width in from either edge, at x = 320 and x = 960 on a
// screen 1280 wide, well clear of the middle column that decides the side.
constexpr int SCREEN_WIDTH = 1280;
constexpr float LEFT_HALF = SCREEN_WIDTH * 0.25f;
constexpr float RIGHT_HALF = SCREEN_WIDTH * 0.75f;

// Centre x of a lane: lanes are 2 units wide and the road is centred on x = 0.
float LaneCentre(int lane, int lanes) { return static_cast<float>(2 * lane + 1 - lanes); }

// Turning a unit axis by the rotation gives a direction that can be compared. Two quaternions q
// and -q stand for the same rotation, so comparing their components could fail on equal rotations.
Vec3 Forward(Quat rotation) { return rotation * Vec3(0, 0, 1); }
Vec3 Up(Quat rotation) { return rotation * Vec3(0, 1, 0); }

// Uses EXPECT and not ASSERT, so one failure reports every component that is off. The tolerance
// absorbs float rounding from quaternion products and square roots.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Turned half round about its own vertical axis: it faces the other way and keeps its up.
void ExpectTurnedRound(Quat turned, Quat original, const std::string& what) {
  // Facing the other way is not enough on its own: a half turn about the sideways axis also
  // reverses forward, but leaves the model upside down. The second check rules that out.
  ExpectNear(Forward(turned), -Forward(original), what + " faces the other way");
  ExpectNear(Up(turned), Up(original), what + " keeps its up");
}

class CarControllerTest : public RunTest {
 protected:
  // The count runs on through a test, so tests store it first and compare differences, not
  // absolute values.
  static unsigned MoveSounds() { return Car().moveSound->GetPlayCount(); }
  static Transform& CameraTransform() { return Camera::GetMain()->GetTransform(); }
  // Lane steps as the cheats count them: 'L' is -1, 'R' is +1 (after reversed steering).
  static void Steps(const std::string& steps, bool reversed = false) {
    for (char step : steps) {
      // The comparison works as an exclusive or. With reversed set, 'L' calls MoveRight, which
      // reversed steering turns into a step to the left, so the string still names the lane steps
      // that result. Any character other than 'L' counts as 'R'. No frame runs between the calls.
      const bool left = (step == 'L') != reversed;
      if (left) {
        Car().MoveLeft();
      } else {
        Car().MoveRight();
      }
    }
  }
  // The row that the car meets next: the nearest one ahead of it.
  static Wave* NextRowAhead(const ObjectSpawner& spawner) {
    // Stays null when no row is ahead, so callers must check the result. The pointer refers to a
    // row owned by the spawner and is the next row only as long as the rows do not move on.
    Wave* nearest = nullptr;
    // Looks through all the slots, because nothing here relies on slot order matching distance.
    // Rows at z = 0 or behind are skipped since the car itself stands at z = 0.
    for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
      Wave& wave = spawner.GetWave(slot);
      if (wave.IsMarkedAsDestroyed() || wave.GetWaveZPosition() <= 0.0f) continue;
      if (!nearest || wave.GetWaveZPosition() < nearest->GetWaveZPosition()) nearest = &wave;
    }
    return nearest;
  }
};

// Lanes count from 0 at the left. The lane count serves only to work out the expected x; the world
// itself decides how many lanes the run has.
struct StartCase {
  const char* name;
  int worldId;
  int lanes;
  int startLane;
};

// GoogleTest finds this overload through the namespace of the parameter type and uses it in
// failure messages; without it a struct is printed as raw bytes. It has to stay in the same
// namespace as the struct.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// The run fixture already supplies the test base class, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would bring a second base.
class StartLaneTest : public CarControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLaneTest, TheCarStartsInTheMiddleLaneRoundedDown) {
  const StartCase& c = GetParam();
  LoadStillRun(c.worldId);
  EXPECT_EQ(Lane(), c.startLane);
  // With four lanes the start lane is 4 / 2 = 2, whose centre is 2 * 2 + 1 - 4 = 1, so the car
  // starts right of the road's middle. With an odd count, such as 2 of 5, it starts at x = 0.
  EXPECT_FLOAT_EQ(Car().GetTransform().GetLocalPosition().x, LaneCentre(c.startLane, c.lanes));
  EXPECT_FLOAT_EQ(Car().GetTransform().GetLocalPosition().z, 0.0f);
}

// The lambda turns each case name into the test's suffix, so names must be unique within the suite
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lanes, StartLaneTest,
                         ::testing::Values(StartCase{"MainGame", NO_WORLD, 5, 2}, StartCase{"ThreeLanes", THREE_LANES_WORLD, 3, 1},
                                           StartCase{"FourLanes", FOUR_LANES_WORLD, 4, 2}, StartCase{"FiveLanes", NORMAL_WORLD, 5, 2},
                                           StartCase{"FifteenLanes", CRAZY_LANES_WORLD, 15, 7}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, AStepAgainstTheEdgeChangesNothingAndPlaysNothing) {
  LoadStillRun();
  const unsigned before = MoveSounds();
  // From lane 2 of 5, two steps reach the left edge, and the third one below has nowhere to go.
  Car().MoveLeft();
  Car().MoveLeft();
  ASSERT_EQ(Lane(), 0);
  EXPECT_EQ(MoveSounds(), before + 2) << "each lane change plays the sound";
  Car().MoveLeft();
  EXPECT_EQ(Lane(), 0);
  EXPECT_FLOAT_EQ(Car().GetTransform().GetLocalPosition().x, LaneCentre(0, 5));
  EXPECT_EQ(MoveSounds(), before + 2);
  // Six steps from lane 0 give four lane changes, up to lane 4, and two steps against the right
  // edge. The sound count therefore rises by four, from before + 2 to before + 6.
  for (int i = 0; i < 6; ++i) Car().MoveRight();
  EXPECT_EQ(Lane(), 4);
  EXPECT_EQ(MoveSounds(), before + 6);
}

// The lane goes 2, 3, 4, 3, 2, 1, 2. No input starts from an edge it would push against, so each
// one must show as a change, and a missed swap would give a different lane.
TEST_F(CarControllerTest, ReversedSteeringSwapsKeysTapsAndCalls) {
  LoadStillRun(REVERSED_WORLD);
  ASSERT_EQ(Lane(), 2);
  PressKey(KeyCode::LEFT);
  EXPECT_EQ(Lane(), 3) << "the left key";
  Tap(LEFT_HALF);
  EXPECT_EQ(Lane(), 4) << "a tap on the left half";
  Car().MoveRight();
  EXPECT_EQ(Lane(), 3);
  PressKey(KeyCode::D);
  EXPECT_EQ(Lane(), 2) << "the right key";
  Tap(RIGHT_HALF);
  EXPECT_EQ(Lane(), 1) << "a tap on the right half";
  Car().MoveLeft();
  EXPECT_EQ(Lane(), 2);
}

TEST_F(CarControllerTest, ReversedSteeringTurnsTheArrowsAndTheCarModelRound) {
  LoadStillRun(NORMAL_WORLD);
  // The rotations are kept as values, not references, so they can still be compared after the
  // second run has been loaded.
  const Quat leftArrow = Named("_ArrowLeft").GetTransform().GetLocalRotation();
  const Quat rightArrow = Named("_ArrowRight").GetTransform().GetLocalRotation();
  const Quat model = Car().GetCar()->GetCar()->GetTransform().GetLocalRotation();

  LoadStillRun(REVERSED_WORLD);
  ExpectTurnedRound(Named("_ArrowLeft").GetTransform().GetLocalRotation(), leftArrow, "left arrow");
  ExpectTurnedRound(Named("_ArrowRight").GetTransform().GetLocalRotation(), rightArrow, "right arrow");
  SceneObject& reversedModel = *Car().GetCar()->GetCar();
  ExpectTurnedRound(reversedModel.GetTransform().GetLocalRotation(), model, "car model");
  // The rotations compared are local ones, so they mean the same in both runs only if the model
  // hangs from the same kind of parent. Here that is the animator's transform, with the turn on
  // the model below it.
  EXPECT_EQ(reversedModel.GetTransform().GetParent(), &Car().GetCar()->GetCarAnimator()->GetTransform());
}

TEST_F(CarControllerTest, HoldingTheAxisGivesOneLaneChange) {
  LoadStillRun();
  engine::Engine::QueueKey(KeyCode::RIGHT, true);
  RunFrames(20);
  EXPECT_EQ(Lane(), 3);
  engine::Engine::QueueKey(KeyCode::RIGHT, false);
  // The release needs a frame of its own to be seen before the next key goes down; otherwise the
  // axis would not have come back to rest in between.
  RunFrames(1);
  engine::Engine::QueueKey(KeyCode::A, true);
  RunFrames(20);
  EXPECT_EQ(Lane(), 2) << "the axis came back to rest, so the next key moves again";
  engine::Engine::QueueKey(KeyCode::A, false);
  RunFrames(1);
  // Letting go of the key must not count as a step either.
  EXPECT_EQ(Lane(), 2);
}

TEST_F(CarControllerTest, AHeldFingerMovesOnceAndASecondFingerThatLandsMovesAgain) {
  LoadStillRun();
  const float y = 600;
  // Touches are queued by hand here because the fingers must stay down over many frames and
  // overlap. The lane goes from 2 to 1 with this finger, then back to 2 with the second.
  engine::Engine::QueueTouch(1, TouchPhase::BEGAN, {LEFT_HALF, y});
  RunFrames(20);
  EXPECT_EQ(Lane(), 1) << "one change while the finger stays down";
  engine::Engine::QueueTouch(2, TouchPhase::BEGAN, {RIGHT_HALF, y});
  RunFrames(20);
  EXPECT_EQ(Lane(), 2) << "the second finger moves the car again, once";
  engine::Engine::QueueTouch(2, TouchPhase::ENDED, {RIGHT_HALF, y});
  // If the first finger counted again once it was alone, the car would be in lane 1 after these
  // frames.
  RunFrames(20);
  EXPECT_EQ(Lane(), 2) << "the first finger, still down, does not count again";
  engine::Engine::QueueTouch(1, TouchPhase::ENDED, {LEFT_HALF, y});
  // The lift has to be processed before the same finger id lands again, or the new touch could
  // pass for the old one still held.
  RunFrames(2);
  Tap(LEFT_HALF, 1);
  EXPECT_EQ(Lane(), 1) << "the same finger landing anew moves the car";
}

TEST_F(CarControllerTest, ATouchOnAButtonMovesNothing) {
  LoadStillRun();
  RunFrames(1);  // the interface is laid out for hit tests
  const Vec2 button = Named("_PauseButton").GetComponent<RectTransform>()->GetScreenRect().Center();
  ASSERT_GE(button.x, SCREEN_WIDTH / 2) << "on the right half, where a tap would steer right";
  engine::Engine::QueueTouch(1, TouchPhase::BEGAN, button);
  RunFrames(1);
  // The lane is checked after the press and again after the release, so a touch that steers at
  // either moment shows up.
  EXPECT_EQ(Lane(), 2);
  engine::Engine::QueueTouch(1, TouchPhase::ENDED, button);
  RunFrames(1);
  EXPECT_EQ(Lane(), 2);
  EXPECT_TRUE(Rules().PauseScreenIsVisible()) << "the button does its own job";
}

// The step is the expected change from lane 2, the middle of five: +1 for right, -1 for left.
struct TapCase {
  int width;
  float x;
  int step;
};

void PrintTo(const TapCase& c, std::ostream* out) { *out << "width " << c.width << ", x " << c.x; }

class TapSideTest : public CarControllerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapSideTest, TheMiddleColumnSteersRight) {
  // The odd width tells whole-pixel halving from an exact half: with 640.5 as the border, x = 640
  // would steer left. The value 639.9 shows that the touch position is not rounded up to 640
  // before the comparison.
  const TapCase& c = GetParam();
  // The size is set before the run loads, so everything laid out by the load already uses it.
  engine::Engine::SetScreenSize(c.width, 720, 96.0f);
  LoadStillRun();
  Tap(c.x);
  EXPECT_EQ(Lane(), 2 + c.step) << "width " << c.width << ", x " << c.x;
}

// Half the width in whole pixels, rounded down: 640 for 1280 and for 1281.
INSTANTIATE_TEST_SUITE_P(Widths, TapSideTest,
                         ::testing::Values(TapCase{1280, 640.0f, 1}, TapCase{1280, 639.0f, -1}, TapCase{1280, 639.9f, -1},
                                           TapCase{1281, 640.0f, 1}, TapCase{1281, 639.5f, -1}, TapCase{1280, 0.0f, -1},
                                           TapCase{1280, 1279.0f, 1}, TapCase{720, 360.0f, 1}, TapCase{720, 359.0f, -1}));

TEST_F(CarControllerTest, StepsWhileThePauseScreenIsOpenOrDuringTheCountdownAreIgnoredAndNotCounted) {
  ObjectSpawner& spawner = LoadStillRun();
  const unsigned sounds = MoveSounds();
  PressKey(KeyCode::ESCAPE);
  ASSERT_TRUE(Rules().PauseScreenIsVisible());
  // 'R' would end the constant-speed sequence (LLRLLRL) at once if it counted.
  Car().MoveRight();
  PressKey(KeyCode::RIGHT);
  Tap(RIGHT_HALF);
  EXPECT_EQ(Lane(), 2);
  // Closing the pause screen does not free the track at once: a countdown follows, and gamePaused
  // stays true until it ends.
  PressKey(KeyCode::ESCAPE);
  ASSERT_TRUE(spawner.gamePaused) << "the countdown holds the track";
  // The condition is tested right before each step, so every call in the loop falls within the
  // countdown. The limit of 600 frames turns a countdown that never ends into a failed assertion
  // instead of an endless loop.
  for (int frame = 0; frame < 600 && spawner.gamePaused; ++frame) {
    Car().MoveRight();
    RunFrames(1);
  }
  ASSERT_FALSE(spawner.gamePaused) << "the countdown released the track";
  EXPECT_EQ(Lane(), 2);
  EXPECT_EQ(MoveSounds(), sounds);
  // Clearing the speed first ensures that the value checked below was set by the cheat and not by
  // the resumed run.
  spawner.moveSpeed = 0.0f;
  Steps("LLRLLRL");
  EXPECT_TRUE(Global::usedCheat) << "the ignored steps did not break the sequence";
  EXPECT_FLOAT_EQ(spawner.moveSpeed, CarController::CHEAT_CONSTANT_SPEED);
}

TEST_F(CarControllerTest, StepsDuringTheStartCountdownOfARaceAreIgnoredAndNotCounted) {
  // The second argument selects a race rather than an endless run. The run starts with the track
  // held, and steering must wait for the release.
  ObjectSpawner& spawner = LoadRun(NORMAL_WORLD, false);
  ASSERT_TRUE(spawner.gamePaused);
  Car().MoveRight();  // would end the constant-speed sequence
  Tap(RIGHT_HALF);
  EXPECT_EQ(Lane(), 2);
  for (int frame = 0; frame < 600 && spawner.gamePaused; ++frame) RunFrames(1);
  ASSERT_FALSE(spawner.gamePaused);
  // All seven steps happen between two frames, so the speed is read just as the cheat left it.
  Steps("LLRLLRL");
  EXPECT_TRUE(Global::usedCheat);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, CarController::CHEAT_CONSTANT_SPEED);
}

// Names the one effect a sequence should have; the test checks the other two effects as well, to
// show that they stay off.
enum class Cheat { AUTO_MOVE, CONSTANT_SPEED, LIVES };

struct CheatCase {
  const char* name;
  int worldId;
  const char* steps;
  Cheat cheat;
};

void PrintTo(const CheatCase& c, std::ostream* out) { *out << c.name; }

class CheatTest : public CarControllerTest, public ::testing::WithParamInterface<CheatCase> {};

// A step counts towards a sequence even when the edge stops it. On five lanes LLRLLRL goes from
// lane 2 to 1, 0, 1, 0, and the fifth step finds the car already in lane 0, yet the cheat must
// still complete.
TEST_P(CheatTest, TheFirstStepsOfARunEnterTheCheat) {
  const CheatCase& c = GetParam();
  const bool reversed = c.worldId == REVERSED_WORLD;
  ObjectSpawner& spawner = LoadStillRun(c.worldId);
  const int livesPerCheckpoint = spawner.livesToSpawnPerCheckpoint;
  // Doubling zero would give zero, and the lives check below could not tell a working cheat from
  // none.
  ASSERT_GT(livesPerCheckpoint, 0);
  const std::string steps = c.steps;
  // The last step is held back, so the test shows that the cheat comes with exactly that step and
  // not earlier.
  Steps(steps.substr(0, steps.size() - 1), reversed);
  EXPECT_FALSE(Global::usedCheat) << "not before the last step";
  ASSERT_TRUE(Car().CanDoCheat());
  Steps(steps.substr(steps.size() - 1), reversed);

  EXPECT_TRUE(Global::usedCheat);
  EXPECT_FALSE(Car().CanDoCheat());
  EXPECT_EQ(Car().IsAutoMoveCheatEnabled(), c.cheat == Cheat::AUTO_MOVE);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, c.cheat == Cheat::CONSTANT_SPEED ? 40.0f : 0.0f);
  // A constant speed of -1 is the value of a run without this cheat, so the other sequences must
  // leave it alone.
  EXPECT_FLOAT_EQ(spawner.constantMoveSpeed, c.cheat == Cheat::CONSTANT_SPEED ? 40.0f : -1.0f);
  EXPECT_EQ(spawner.livesToSpawnPerCheckpoint, c.cheat == Cheat::LIVES ? 2 * livesPerCheckpoint : livesPerCheckpoint);
}

INSTANTIATE_TEST_SUITE_P(Sequences, CheatTest,
                         ::testing::Values(CheatCase{"AutoMove", NO_WORLD, "LRLRLLRLLR", Cheat::AUTO_MOVE},
                                           CheatCase{"ConstantSpeed", NO_WORLD, "LLRLLRL", Cheat::CONSTANT_SPEED},
                                           CheatCase{"Lives", NO_WORLD, "RLRLRLL", Cheat::LIVES},
                                           CheatCase{"LivesOnThreeLanes", THREE_LANES_WORLD, "RLRLRLL", Cheat::LIVES},
                                           // The steps are lane steps, not keys: mirrored on a reversed road.
                                           CheatCase{"ConstantSpeedReversed", REVERSED_WORLD, "LLRLLRL", Cheat::CONSTANT_SPEED}),
                         [](const ::testing::TestParamInfo<CheatCase>& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, AutoMoveSendsEveryLaterStepToTheFreeLaneOfTheNextRow) {
  ObjectSpawner& spawner = LoadStillRun();
  // No frame runs in this test after the row is picked, so it stays the next row while its free
  // lane is changed by hand.
  Wave* next = NextRowAhead(spawner);
  ASSERT_NE(next, nullptr);
  // Nine of the ten auto-move steps. The ninth meets the left edge, which leaves the car in lane
  // 0.
  Steps("LRLRLLRLL");
  ASSERT_EQ(Lane(), 0);
  next->currentFreePathIndex = 3;
  Car().MoveRight();  // the step that completes the cheat already goes to the free lane
  ASSERT_TRUE(Car().IsAutoMoveCheatEnabled());
  EXPECT_EQ(Lane(), 3);
  next->currentFreePathIndex = 0;
  Car().MoveRight();
  EXPECT_EQ(Lane(), 0) << "several lanes, against the direction of the step";
  EXPECT_FLOAT_EQ(Car().GetTransform().GetLocalPosition().x, LaneCentre(0, 5));
  next->currentFreePathIndex = 4;
  // The jump from lane 0 to lane 4 crosses four lanes but is a single change, so it plays one
  // sound.
  const unsigned sounds = MoveSounds();
  Car().MoveLeft();
  EXPECT_EQ(Lane(), 4);
  EXPECT_EQ(MoveSounds(), sounds + 1);
  Car().MoveLeft();
  EXPECT_EQ(Lane(), 4) << "already in the free lane: nothing changes";
  EXPECT_EQ(MoveSounds(), sounds + 1);
}

TEST_F(CarControllerTest, ConstantSpeedCheatStopsTheEndlessSpeedUps) {
  ObjectSpawner& spawner = LoadStillRun();
  Steps("LLRLLRL");
  // Holding the track keeps the rows from moving at the cheat's speed during the frames below, so
  // the score comes from the direct calls.
  spawner.gamePaused = true;
  for (int score = 1; score <= 60; ++score) Rules().IncrementScore();
  RunFrames(1);
  for (int score = 61; score <= 100; ++score) Rules().IncrementScore();
  RunFrames(1);
  // Without this the speed check would prove little: it shows that the checkpoints, where an
  // endless run would speed up, really were reached.
  ASSERT_EQ(Rules().GetReachedCheckpointIndex(), 5);
  EXPECT_FLOAT_EQ(spawner.moveSpeed, 40.0f);
}

TEST_F(CarControllerTest, AWrongStepEndsThatSequenceForTheRestOfTheRunOnly) {
  ObjectSpawner& spawner = LoadStillRun();
  // Constant speed goes LLRLL then R; an L here ends it. The other two already ended: auto-move
  // expected R as its second step, lives R as its first.
  Steps("LLRLLL");
  // Three complete sequences follow, one for each cheat. None may work, because a sequence that
  // has ended does not start over within the run.
  Steps("LLRLLRL");
  Steps("LRLRLLRLLR");
  Steps("RLRLRLL");
  EXPECT_FALSE(Global::usedCheat);
  // This stays true although no sequence can be completed any more. It turns false when a cheat is
  // entered, not when a sequence is broken.
  EXPECT_TRUE(Car().CanDoCheat());
  EXPECT_FALSE(Car().IsAutoMoveCheatEnabled());
  EXPECT_FLOAT_EQ(spawner.constantMoveSpeed, -1.0f);

  // The next run starts with every sequence whole.
  ObjectSpawner& next = LoadStillRun();
  const int livesPerCheckpoint = next.livesToSpawnPerCheckpoint;
  Steps("RLRLRLL");
  EXPECT_TRUE(Global::usedCheat);
  EXPECT_EQ(next.livesToSpawnPerCheckpoint, 2 * livesPerCheckpoint);
}

TEST_F(CarControllerTest, ACheatLastsItsRunAndTheNextRunStartsWithout) {
  ObjectSpawner& spawner = LoadStillRun();
  // Read before the cheat doubles it, so the comparison after the next load shows that the doubled
  // value was not carried over.
  const int livesPerCheckpoint = spawner.livesToSpawnPerCheckpoint;
  Steps("RLRLRLL");
  ASSERT_TRUE(Global::usedCheat);

  ObjectSpawner& next = LoadStillRun();
  EXPECT_FALSE(Global::usedCheat) << "a new run starts without cheats";
  EXPECT_TRUE(Car().CanDoCheat());
  EXPECT_EQ(next.livesToSpawnPerCheckpoint, livesPerCheckpoint);
  // A different cheat from the one in the first run, which shows that the new run accepts cheats
  // again and not only that the old effects are gone.
  Steps("LLRLLRL");
  EXPECT_TRUE(Global::usedCheat);
  EXPECT_FLOAT_EQ(next.constantMoveSpeed, 40.0f);
}

// There are two ways into follow mode, and the cases take one each: a fifteen-lane road with the
// option off, and the option on a normal road.
struct FollowCase {
  const char* name;
  int worldId;
  bool cameraOption;
};

void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class CameraFollowTest : public CarControllerTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowTest, TheCameraJumpsWithTheCarAndKeepsItsHeightDistanceAndAngle) {
  const FollowCase& c = GetParam();
  Global::cameraFollowsCar = c.cameraOption;
  LoadStillRun(c.worldId);
  const Vec3 start = CameraTransform().GetLocalPosition();
  const Quat angle = CameraTransform().GetLocalRotation();
  // On five lanes the third L and the last R meet an edge, so the camera is also checked when the
  // car stays put. Both cases end at x = 4: lane 9 of 15 gives 18 + 1 - 15, and lane 4 of 5 gives
  // 8 + 1 - 5.
  for (const char* steps : {"L", "L", "L", "R", "R", "R", "R", "R"}) {
    Steps(steps);
    // The camera is read after a frame, and one frame must be enough: it jumps to the car's x and
    // does not glide there.
    RunFrames(1);
    const Vec3 now = CameraTransform().GetLocalPosition();
    EXPECT_FLOAT_EQ(now.x, Car().GetTransform().GetLocalPosition().x) << "lane " << Lane();
    EXPECT_FLOAT_EQ(now.y, start.y);
    EXPECT_FLOAT_EQ(now.z, start.z);
  }
  // Guards against a run in which neither car nor camera moved, where the checks in the loop would
  // pass as well.
  EXPECT_NE(CameraTransform().GetLocalPosition().x, start.x);
  engine::Engine::SetDeviceOrientation(DeviceOrientation::PORTRAIT);
  RunFrames(2);
  EXPECT_FLOAT_EQ(CameraTransform().GetLocalPosition().y, start.y) << "turning the device does not place it";
  EXPECT_FLOAT_EQ(CameraTransform().GetLocalPosition().z, start.z);
  const Quat after = CameraTransform().GetLocalRotation();
  // For unit quaternions a dot product of 1 or -1 means the same rotation, hence the absolute
  // value.
  EXPECT_NEAR(std::abs(glm::dot(after, angle)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraFollowTest,
                         ::testing::Values(FollowCase{"FifteenLanesWithTheOptionOff", CRAZY_LANES_WORLD, false},
                                           FollowCase{"FiveLanesWithTheOptionOn", NORMAL_WORLD, true}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

struct HighlightCase {
  const char* name;
  int worldId;
  bool endless;
  bool cameraOption;
  bool shown;
};

void PrintTo(const HighlightCase& c, std::ostream* out) { *out << c.name; }

class HighlightTest : public CarControllerTest, public ::testing::WithParamInterface<HighlightCase> {};

// The first case shows the marker. Each of the others changes one condition of it, the camera
// option, the mode or the lane count, and that alone must hide the marker.
TEST_P(HighlightTest, OnlyARaceWithAFixedCameraShowsTheMarker) {
  const HighlightCase& c = GetParam();
  // Set before the load, so the run is built with the option already in place.
  Global::cameraFollowsCar = c.cameraOption;
  LoadRun(c.worldId, c.endless);
  EXPECT_EQ(Shown("_HighlightQuad"), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, HighlightTest,
                         ::testing::Values(HighlightCase{"Race", NORMAL_WORLD, false, false, true},
                                           HighlightCase{"RaceFollowingTheCar", NORMAL_WORLD, false, true, false},
                                           HighlightCase{"Endless", NORMAL_WORLD, true, false, false},
                                           HighlightCase{"RaceOnFifteenLanes", CRAZY_LANES_WORLD, false, false, false}),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

struct PlacementCase {
  const char* name;
  int worldId;
  DeviceOrientation orientation;
  Vec3 position;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class CameraPlacementTest : public CarControllerTest, public ::testing::WithParamInterface<PlacementCase> {};

// k = lanes / 5; landscape (0, 3k + 3, -7k), otherwise (0, 3k + 4, -13k); pitched down 30°.
TEST_P(CameraPlacementTest, ByLaneCountAndOrientation) {
  // Four lanes in portrait, for example, give k = 0.8, so the height is 2.4 + 4 = 6.4 and the
  // distance is -13 * 0.8 = -10.4.
  const PlacementCase& c = GetParam();
  engine::Engine::SetDeviceOrientation(c.orientation);
  LoadStillRun(c.worldId);
  ExpectNear(CameraTransform().GetLocalPosition(), c.position, c.name);
  // For a pitch of 30° down, the forward direction has y = -sin 30° = -0.5 and z = cos 30° = √3 /
  // 2. An x of 0 means the camera does not look sideways.
  ExpectNear(Forward(CameraTransform().GetLocalRotation()), Vec3(0, -0.5f, std::sqrt(3.0f) / 2), "looks 30° down the road");
}

// Both landscape directions share one placement. A device lying face up when the run loads falls
// under the "otherwise" part of the formula, so it gets the portrait position.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraPlacementTest,
    ::testing::Values(PlacementCase{"ThreeLandscape", THREE_LANES_WORLD, DeviceOrientation::LANDSCAPE_LEFT, {0, 4.8f, -4.2f}},
                      PlacementCase{"ThreePortrait", THREE_LANES_WORLD, DeviceOrientation::PORTRAIT, {0, 5.8f, -7.8f}},
                      PlacementCase{"FourLandscape", FOUR_LANES_WORLD, DeviceOrientation::LANDSCAPE_RIGHT, {0, 5.4f, -5.6f}},
                      PlacementCase{"FourPortrait", FOUR_LANES_WORLD, DeviceOrientation::PORTRAIT_UPSIDE_DOWN, {0, 6.4f, -10.4f}},
                      PlacementCase{"FiveLandscape", NORMAL_WORLD, DeviceOrientation::LANDSCAPE_LEFT, {0, 6, -7}},
                      PlacementCase{"FivePortrait", NO_WORLD, DeviceOrientation::PORTRAIT, {0, 7, -13}},
                      PlacementCase{"FiveFaceUp", NORMAL_WORLD, DeviceOrientation::FACE_UP, {0, 7, -13}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, TurningTheDevicePlacesTheCameraAgain) {
  engine::Engine::SetDeviceOrientation(DeviceOrientation::LANDSCAPE_LEFT);
  LoadStillRun(THREE_LANES_WORLD);
  ExpectNear(CameraTransform().GetLocalPosition(), {0, 4.8f, -4.2f}, "landscape");
  engine::Engine::SetDeviceOrientation(DeviceOrientation::PORTRAIT);
  // The turn happens while the run is loaded, so frames must pass for it to be noticed and the
  // camera placed anew.
  RunFrames(2);
  ExpectNear(CameraTransform().GetLocalPosition(), {0, 5.8f, -7.8f}, "portrait");
  // Lying flat is neither landscape nor portrait. The camera must keep the portrait place it has,
  // and not move until the device is turned to landscape again.
  engine::Engine::SetDeviceOrientation(DeviceOrientation::FACE_DOWN);
  RunFrames(2);
  ExpectNear(CameraTransform().GetLocalPosition(), {0, 5.8f, -7.8f}, "laid flat: stays");
  engine::Engine::SetDeviceOrientation(DeviceOrientation::LANDSCAPE_RIGHT);
  RunFrames(2);
  ExpectNear(CameraTransform().GetLocalPosition(), {0, 4.8f, -4.2f}, "landscape again");
}

}  // namespace
