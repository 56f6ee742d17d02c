/*
 * Checks the computer-driven cars of a race: their starting grid, the stretch of road on which
 * they are shown, the player's place, how they turn see-through and how they change lanes. A test
 * loads a race that its countdown holds, writes a car's distance or a row's free lane by hand,
 * calls UpdateOtherCars and reads the result back from the scene objects. Since the track is held,
 * written distances stay put until a test clears gamePaused. The helpers reach the cars through
 * the manager's static instance, so a run has to be loaded before they are used.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/CarData.h"
#include "content/WorldSettings.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "run/OpponentSeeThrough.h"
#include "run/OtherCarsManager.h"
#include "support/RunFixture.h"
#include "track/Wave.h"

namespace {
namespace {

class OtherCarsTest : public RunTest {
 protected:
  // The first world's race at difficulty 0.5: opponents 14, 12, 10, 8.5 ... 5, held by its
  // countdown.
  ObjectSpawner& LoadRace(int worldId = NORMAL_WORLD) {
    // The second argument chooses an endless run; a race passes false.
    ObjectSpawner& spawner = LoadRun(worldId, false);
    // A thrown exception fails the test even from here: googletest's ASSERT macros return without
    // a value, so they cannot be used in a function that returns a reference.
    if (!spawner.gamePaused) throw std::logic_error("the race is not held by its countdown");
    return spawner;
  }
  static OtherCarsManager& Opponents() { return *OtherCarsManager::INSTANCE; }
  static OtherCar& Opponent(int i) { return *Opponents().GetCar(i); }
  static bool IsShown(int i) { return Opponent(i).GetCarSceneObject().IsActiveSelf(); }
  // Local to the parent "_OtherCars", which the grid test checks; z is the distance along the
  // road, x the place across it.
  static Vec3 PlaceOf(int i) { return Opponent(i).GetCarSceneObject().GetTransform().GetLocalPosition(); }

  // The free lane of the first slot whose row lies strictly beyond z.
  static int FreeLaneAhead(const ObjectSpawner& spawner, float z) {
    // Slots are searched by index, so the result is the first match and not a search for the
    // nearest row. A row exactly at z is passed over, and -1 means that no row lies beyond z.
    for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
      if (spawner.GetWave(slot).GetWaveZPosition() > z) return spawner.GetWave(slot).currentFreePathIndex;
    }
    return -1;
  }
};

TEST_F(OtherCarsTest, TheRaceStartsOnAGridWithThePlayerSeventhAndTheFarthestBehindHidden) {
  ObjectSpawner& spawner = LoadRace();
  EXPECT_EQ(TextOf("_PositionText"), "7th/12");
  EXPECT_EQ(Opponents().GetPlayerPosition(), 7);
  // Distances are counted from the player, who starts at 0. Six of the eleven are positive, so six
  // cars are ahead and the player is seventh of twelve.
  const float distances[] = {24, 20, 16, 12, 8, 4, -4, -8, -12, -16, -20};
  const float speeds[] = {14, 12, 10, 8.5f, 8, 7.5f, 7, 6.5f, 6, 5.5f, 5};
  std::set<int> models;
  for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) {
    SCOPED_TRACE(i);
    OtherCar& car = Opponent(i);
    EXPECT_FLOAT_EQ(car.distanceTravelled, distances[i]);
    EXPECT_FLOAT_EQ(car.GetSpeed(), speeds[i]);
    EXPECT_GE(car.GetCarId(), 1);
    EXPECT_LE(car.GetCarId(), 30);
    // The set drops duplicates, so its size at the end tells whether two cars share a model.
    models.insert(car.GetCarId());
    SceneObject& holder = car.GetCarSceneObject();
    EXPECT_EQ(holder.GetName(), "Car_" + std::to_string(car.GetCarId()));
    EXPECT_EQ(holder.GetTransform().GetParent(), &Named("_OtherCars").GetTransform());
    EXPECT_EQ(car.GetCarAnimator()->GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_EQ(car.GetCar()->GetTransform().GetParent(), &car.GetCarAnimator()->GetTransform());
    // The limit of 10 behind leaves the cars at -4 and -8 shown and hides those at -12, -16 and
    // -20.
    EXPECT_EQ(IsShown(i), distances[i] >= -10) << "shown from 10 behind the player";
    // Lane and place are checked for shown cars only; a hidden one is not moved to the free lane
    // of its row.
    if (!IsShown(i)) continue;
    const int lane = FreeLaneAhead(spawner, distances[i]);
    EXPECT_EQ(car.GetCurrentPathIndex(), lane);
    EXPECT_FLOAT_EQ(PlaceOf(i).z, distances[i]);
    // Lanes are 2 wide and the car stands in the middle of one: lane 0 is 1 from the road's edge
    // offset, lane 2 is 2 * 2 + 1 = 5 from it.
    EXPECT_FLOAT_EQ(PlaceOf(i).x, spawner.roadXOffset + 2.0f * static_cast<float>(lane) + 1.0f);
  }
  EXPECT_EQ(models.size(), 11u) << "every opponent a different model";

  // Half a second. Were the car not held, its speed of 14 would take it from 24 to 31.
  RunFrames(30);
  EXPECT_FLOAT_EQ(Opponent(0).distanceTravelled, 24.0f) << "the countdown holds the opponents too";
}

TEST_F(OtherCarsTest, EveryModelOfTheCatalogueCanBeAnOpponentTheFirstAndTheLastToo) {
  std::set<int> models;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The seed is set before the load because the models are drawn while the race loads. Fixed
    // seeds give the same forty races on each run of the test.
    Random::InitState(seed);
    LoadRace();
    for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) models.insert(Opponent(i).GetCarId());
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    // A requested scene load is carried out in the next frame, so one has to pass before the next
    // race is loaded.
    RunFrames(1);
  }
  // Forty races of eleven opponents: each end of the catalogue comes up, nothing beyond it.
  EXPECT_EQ(*models.begin(), CarData::MIN_CAR_ID);
  // The set is sorted, so its first and last elements bound all the models drawn.
  EXPECT_EQ(*models.rbegin(), CarData::GetMaxCarId());
}

TEST_F(OtherCarsTest, OpponentsAreShownInsideTheWindowAndCountAheadOnlyWhenStrictlyAhead) {
  LoadRace();
  // Used with nextafter to get the very next float beyond a limit. This pins both ends of the
  // window as inclusive: with the player at 50, exactly 160 and exactly 40 are shown, and the
  // nearest floats outside are not.
  const float above = std::numeric_limits<float>::infinity();
  const float player = 50.0f;
  const struct {
    float distance;
    bool shown;
  } window[] = {{player + 110, true}, {std::nextafter(player + 110, above), false}, {player - 10, true},
                {std::nextafter(player - 10, -above), false}, {player, true}};
  for (const auto& c : window) {
    SCOPED_TRACE(c.distance);
    // The distance is written straight into the car; the held track does not change it before the
    // update reads it.
    Opponent(3).distanceTravelled = c.distance;
    Opponents().UpdateOtherCars(player, true);
    EXPECT_EQ(IsShown(3), c.shown);
  }

  const struct {
    int ahead;  // opponents put just ahead of the player; the rest level with the player
    const char* text;
  } places[] = {{0, "1st/12"}, {1, "2nd/12"}, {2, "3rd/12"}, {3, "4th/12"}, {10, "11th/12"}, {11, "12th/12"}};
  for (const auto& c : places) {
    for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) {
      // Cars level with the player must not count as ahead. With three cars one float step beyond
      // 50 and eight at exactly 50, the player is fourth.
      Opponent(i).distanceTravelled = i < c.ahead ? std::nextafter(player, above) : player;
    }
    Opponents().UpdateOtherCars(player, true);
    EXPECT_EQ(TextOf("_PositionText"), c.text);
    EXPECT_EQ(Opponents().GetPlayerPosition(), c.ahead + 1);
  }
}

TEST_F(OtherCarsTest, AtTheStartTheGridIsSeeThroughWhereItCoversThePlayerAndTheRoadAheadAndThePlayerIsMarked) {
  LoadRace();
  RunFrames(1);
  const OpponentSeeThrough& seeThrough = *Named("_OtherCars").GetComponent<OpponentSeeThrough>();
  const float cameraZ = Camera::GetMain()->GetTransform().GetPosition().z;
  // Precondition of the checks below: the car at -4 has to lie between the camera and the player,
  // or the case of a car covering the player from behind would not be tested.
  ASSERT_LT(cameraZ, -4.0f) << "the camera stands behind the grid's first car behind the player";
  for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) {
    SCOPED_TRACE(i);
    const float distance = OtherCarsManager::StartDistance(i);
    EXPECT_FLOAT_EQ(Opponent(i).distanceTravelled, distance) << "each car stays where the grid puts it";
    // From the car behind the player (between it and the camera) to the front of the grid at 24.
    const bool coversTheView = IsShown(i) && distance > cameraZ;
    // Exact comparison is meant: a car is either fully at the see-through value or fully solid
    // here, since the grid ends at 24, before the fade begins.
    EXPECT_EQ(seeThrough.GetOpacity(i), coversTheView ? OpponentSeeThrough::SEE_THROUGH_OPACITY : 1.0f);
    std::vector<MeshRenderer*> parts;
    Opponent(i).GetCarSceneObject().GetComponentsInChildren<MeshRenderer>(parts, true);
    // Without this a car with no renderers would pass the loop below unchecked. It is asked of
    // hidden cars too.
    ASSERT_FALSE(parts.empty());
    for (const MeshRenderer* part : parts) {
      if (!coversTheView) continue;
      EXPECT_TRUE(part->GetSharedMaterial()->transparent);
      EXPECT_FLOAT_EQ(part->GetSharedMaterial()->GetColor("_Color").a, OpponentSeeThrough::SEE_THROUGH_OPACITY);
    }
  }
  EXPECT_TRUE(Named("_PlayerMarker").IsActiveInHierarchy()) << "the chevron over the player's roof";
  // Far ahead an opponent is solid again, with the materials its model shares.
  Opponent(0).distanceTravelled = OpponentSeeThrough::SOLID_FROM + 10;
  // The update moves the car to its new distance; the frame after it lets the opacity follow.
  Opponents().UpdateOtherCars(0, true);
  RunFrames(1);
  EXPECT_EQ(seeThrough.GetOpacity(0), 1.0f);
  std::vector<MeshRenderer*> parts;
  Opponent(0).GetCarSceneObject().GetComponentsInChildren<MeshRenderer>(parts, true);
  for (const MeshRenderer* part : parts) EXPECT_FALSE(part->GetSharedMaterial()->transparent);
}

// OpacityAt depends on its two arguments alone, so no run is loaded. A car at or behind the camera
// is solid, one in front of it up to 28 has 0.25, and from there it rises evenly to 1 at 44.
// Halfway, at 36, it is 0.25 + 0.75 * 8 / 16 = 0.625.
TEST(OpponentSeeThroughTest, OpponentsBetweenTheCameraAndTheRoadAheadAreSeeThroughFadingToSolidFartherAhead) {
  const float camera = -7.0f;
  const struct {
    float z;
    float opacity;
  } cases[] = {{-8.0f, 1.0f}, {-7.0f, 1.0f}, {-4.0f, 0.25f}, {0.0f, 0.25f}, {24.0f, 0.25f}, {28.0f, 0.25f},
               {36.0f, 0.625f}, {44.0f, 1.0f}, {80.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(OpponentSeeThrough::OpacityAt(c.z, camera), c.opacity, 1e-5f) << c.z;
}

TEST_F(OtherCarsTest, OnceReleasedEachOpponentGainsItsSpeedTimesTheFrameTime) {
  ObjectSpawner& spawner = LoadRace();
  // Releases the track by hand instead of waiting for the countdown.
  spawner.gamePaused = false;
  float before[OtherCarsManager::OPPONENTS];
  for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) before[i] = Opponent(i).distanceTravelled;
  const float playerBefore = spawner.GetDistanceTravelled();
  RunFrames(30);
  for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) {
    // Thirty frames are half a second, so the first car at 14 gains 7 and the last at 5 gains 2.5.
    EXPECT_NEAR(Opponent(i).distanceTravelled - before[i], Opponent(i).GetSpeed() * 30 * FRAME, 1e-3f) << i;
  }
  EXPECT_NEAR(spawner.GetDistanceTravelled() - playerBefore, 18.0f * 30 * FRAME, 1e-3f) << "the race speed, 14 + 4";
  // The player at 18 draws away from the slowest and is caught by none.
  EXPECT_LT(Opponent(10).distanceTravelled - spawner.GetDistanceTravelled(), before[10] - playerBefore);
}

TEST_F(OtherCarsTest, AMoveToAnotherFreeLaneJumpsThereAndPlaysTheSwerve) {
  ObjectSpawner& spawner = LoadRace();
  OtherCar& car = Opponent(1);  // 20 ahead of the player
  // A reference into the track itself: writing its free lane below changes the row that the car
  // follows.
  Wave& ahead = *spawner.GetClosestNextWave(car.distanceTravelled);
  const int lanes = WorldSettings::GetLanes();
  // The last lane first and then lane 0, so the car swerves once to the right and once to the
  // left.
  for (int lane : {lanes - 1, 0}) {
    SCOPED_TRACE(lane);
    const int previous = car.GetCurrentPathIndex();
    // A car already in the target lane would not swerve, and the animation check below would mean
    // nothing.
    ASSERT_NE(lane, previous);
    ahead.currentFreePathIndex = lane;
    Opponents().UpdateOtherCars(0.0f, true);
    EXPECT_EQ(car.GetCurrentPathIndex(), lane);
    // The place changes within the update itself, before any frame has run; only the swerve is
    // left to the animation.
    EXPECT_FLOAT_EQ(PlaceOf(1).x, spawner.GetOffset(lane, ObjectSpawner::X_AXIS));
    RunFrames(1);  // the track is held; the animation step takes the trigger
    EXPECT_TRUE(car.GetCarAnimator()->IsInState(lane > previous ? "MoveRight" : "MoveLeft"));
  }
  // A second is enough for the swerve to end, so a new one would be seen as leaving "Idle".
  RunFrames(60);
  ASSERT_TRUE(car.GetCarAnimator()->IsInState("Idle"));
  Opponents().UpdateOtherCars(0.0f, true);
  RunFrames(1);
  EXPECT_TRUE(car.GetCarAnimator()->IsInState("Idle")) << "no swerve while the lane stays";

  // A hidden opponent keeps its lane until it is back in the window.
  OtherCar& behind = Opponent(10);
  ASSERT_FALSE(IsShown(10));
  const int kept = behind.GetCurrentPathIndex();
  // Every row gets a free lane other than the kept one, so whichever row the car might follow
  // would move it. The remainder wraps the last lane round to lane 0.
  for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) spawner.GetWave(slot).currentFreePathIndex = (kept + 1) % lanes;
  Opponents().UpdateOtherCars(0.0f, true);
  EXPECT_EQ(behind.GetCurrentPathIndex(), kept);
}

TEST_F(OtherCarsTest, OpponentsAreTurnedRoundInAReversedWorld) {
  LoadRace(NORMAL_WORLD);
  const float normalYaw = Opponent(0).GetCar()->GetTransform().GetLocalEulerAngles().y;
  LoadRace(REVERSED_WORLD);
  const float reversedYaw = Opponent(0).GetCar()->GetTransform().GetLocalEulerAngles().y;
  // The remainder brings the difference into -180 to 180 and fabs drops its sign, so yaws of 0 and
  // 180 pass just as 270 and 90 do.
  EXPECT_NEAR(std::fabs(std::remainder(reversedYaw - normalYaw, 360.0f)), 180.0f, 1e-3f);
}

TEST_F(OtherCarsTest, EndlessRunsHaveNoOpponentsAndNoPlace) {
  LoadRun(NO_WORLD, true);
  EXPECT_FALSE(Shown("_PositionText"));
  EXPECT_FALSE(Shown("_OtherCars"));
  // Asked of the manager directly, because the Opponent helper dereferences the pointer that is
  // null here.
  EXPECT_EQ(Opponents().GetCar(0), nullptr);
  Opponents().UpdateOtherCars(100.0f, false);
  // With no cars to count, an update at any distance leaves the place at its starting value.
  EXPECT_EQ(Opponents().GetPlayerPosition(), OtherCarsManager::PLAYER_START_RANK);
}

}  // namespace
}  // namespace
