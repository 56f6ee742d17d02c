// The table of road-object kinds on the real run scene: each type's row is what the track makes
// its pool from, what a meeting does to the run and to the object, and what the driver calls it.

#include <iterator>
#include <ostream>
#include <string>

#include "app/GameSnapshot.h"
#include "content/CoinsManager.h"
#include "support/RunFixture.h"
#include "track/RoadObjectKind.h"

namespace {

// What each kind is, worked out from the run rules and the driver's protocol.
struct KindCase {
  ObjectCollisionHandler::Type type;
  // The track's scene setting that its template comes from.
  Ref<SceneObject> ObjectSpawnerSettings::*templateSetting;
  // Its type in the driver's rows (docs/driver.md).
  const char* driverName;
  // Met in an endless run at checkpoint 1, with 10 lives: an obstacle costs a life and counts as
  // a hit, a life pickup adds one, a coin pickup adds 1 × 10 coins.
  int livesAfter;
  int hitsAfter;
  int coinsGained;
  // A hit obstacle flies off and stays on the road until its row is cleared; a pickup hides.
  bool staysActive;
  bool flies;
};

const KindCase CASES[] = {
    {ObjectCollisionHandler::OBSTACLE, &ObjectSpawnerSettings::obstacleTemplate, "obstacle", 9, 1, 0, true, true},
    {ObjectCollisionHandler::POINT, &ObjectSpawnerSettings::pointTemplate, "life", 11, 0, 0, false, false},
    {ObjectCollisionHandler::COIN, &ObjectSpawnerSettings::coinTemplate, "coin", 10, 0, 10, false, false},
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.driverName; }

class RoadObjectKindTest : public RunTest {};
class EachKindTest : public RunTest, public ::testing::WithParamInterface<KindCase> {};

TEST_F(RoadObjectKindTest, TheTableHasOneRowForEachTypeInTypeOrder) {
  ASSERT_EQ(RoadObjectKind::All().size(), std::size(CASES));
  for (size_t i = 0; i < std::size(CASES); ++i) {
    EXPECT_EQ(RoadObjectKind::All()[i].type, CASES[i].type) << "row " << i;
    EXPECT_EQ(&RoadObjectKind::Of(CASES[i].type), &RoadObjectKind::All()[i]);
  }
  EXPECT_THROW(RoadObjectKind::Of(static_cast<ObjectCollisionHandler::Type>(std::size(CASES))), std::logic_error);
}

TEST_P(EachKindTest, IsPooledMetAndNamedAsItsRowSays) {
  const KindCase& c = GetParam();
  ObjectSpawner& spawner = LoadHeldRun(NORMAL_WORLD, true);
  Rules().SetLives(10);
  ScoreTo(SpeedSchedule::SCORE_PER_CHECKPOINT);
  const int coinsBefore = CoinsManager::GetCoins();

  // The pool is made on the kind's template setting, whose clones carry the kind's handler.
  SceneObjectPool& pool = spawner.GetPool(c.type);
  EXPECT_EQ(pool.GetTemplate(), (spawner.*c.templateSetting).Get());
  std::shared_ptr<TransformWrapper> clone = pool.AcquireSceneObject();
  const ObjectCollisionHandler* handler = clone->GetObjectCollisionHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->type, c.type);

  // Standing in the free lane of the nearest row, where no other object is yet.
  Wave& row = spawner.GetWave(0);
  const int lane = row.currentFreePathIndex;
  row.AddWaveObject(clone, lane);
  const Json before = app::DescribeGame()["run"]["rows"][0]["objects"].back();
  EXPECT_EQ(before["type"], c.driverName);
  EXPECT_EQ(before["lane"], lane);
  EXPECT_EQ(before["active"], true);

  ASSERT_TRUE(row.OnCarPassesWave(lane));
  EXPECT_EQ(Rules().GetLives(), c.livesAfter);
  EXPECT_EQ(Rules().GetObstaclesHitSinceLastCheckpoint(), c.hitsAfter);
  EXPECT_EQ(CoinsManager::GetCoins() - coinsBefore, c.coinsGained);
  EXPECT_EQ(handler->DidCollide(), c.flies);
  EXPECT_EQ(app::DescribeGame()["run"]["rows"][0]["objects"].back()["active"], c.staysActive);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKindTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.driverName); });

}  // namespace
