// Bodies in flight: thrown, they fly under gravity; one that falls below its rest height stops
// there for good, one without keeps falling.
#include <gtest/gtest.h>

#include "platform/RigidBody.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

TEST_F(EngineTest, ThrownBodyComesToRestOnceItFallsBelowItsRestHeight) {
  SceneObject& resting = SceneObject::Create("Resting");
  RigidBody& body = resting.AddComponent<RigidBody>();
  body.gravity = -30.0f;
  body.restBelowY = -30.0f;
  SceneObject& falling = SceneObject::Create("Falling");
  RigidBody& free = falling.AddComponent<RigidBody>();
  free.gravity = -30.0f;
  body.SetVelocity({1.0f, 20.0f, 0.0f});
  free.SetVelocity({1.0f, 20.0f, 0.0f});

  // Up, over the top (at 20 / 30 s, y = 6.7) and down; it passes -30 after about 2.2 s.
  RunFrames(60);
  EXPECT_FALSE(body.IsAtRest()) << "still in the air after 1 s";
  EXPECT_GT(resting.GetTransform().GetPosition().y, 0.0f);
  RunFrames(120);
  ASSERT_TRUE(body.IsAtRest());
  EXPECT_EQ(body.GetVelocity(), Vec3(0.0f));
  const Vec3 stopped = resting.GetTransform().GetPosition();
  EXPECT_LT(stopped.y, -30.0f);
  EXPECT_GT(stopped.y, -32.0f) << "it stops within a frame's fall of the rest height";
  RunFrames(60);
  EXPECT_EQ(resting.GetTransform().GetPosition(), stopped);
  EXPECT_FALSE(free.IsAtRest());
  EXPECT_LT(falling.GetTransform().GetPosition().y, -100.0f);
}

}  // namespace
