// The pool of clones and its wrappers on small fixture templates.

#include <gtest/gtest.h>

#include "helpers/EndAnimation.h"
#include "helpers/EndPooledAnimation.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "platform/Animator.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObstacleMoveAnimation.h"
#include "track/RoadObject.h"

namespace {

// Exercises the clone pool by acquiring wrappers and handing them back, then looking at the
// objects behind them. A released clone is deactivated and waits in the pool, and a later acquire
// activates it again, with the rest of its state as its last user left it. The later tests cover a
// wrapper that has no pool, the components a wrapper caches for its clone, and the
// end-of-animation components that return or hide an object.
class PoolTest : public GameTest {
 protected:
  // A template with a handler and a renderer on a child, and an animator and a moving-obstacle
  // component on its root.
  static SceneObject& FullTemplate() {
    SceneObject& root = SceneObject::CreateTemplate("Full");
    root.AddComponent<Animator>();
    root.AddComponent<ObstacleMoveAnimation>();
    SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
    body.AddComponent<MeshRenderer>().mesh = MeshBuilder::Box(Vec3(1.0f));
    // The type is set on the template so that a test can read it back from a clone and see that
    // field values are carried over.
    body.AddComponent<ObjectCollisionHandler>().type = ObjectCollisionHandler::COIN;
    return root;
  }
};

TEST_F(PoolTest, AnEmptyPoolMakesANewActiveCloneEachTime) {
  SceneObject& original = SceneObject::CreateTemplate("Plain");
  SceneObjectPool pool(original);
  const auto first = pool.AcquireSceneObject();
  const auto second = pool.AcquireSceneObject();
  // The objects are compared rather than the wrappers, since two wrappers could still stand for
  // one object.
  EXPECT_NE(&first->GetSceneObject(), &second->GetSceneObject());
  EXPECT_NE(&first->GetSceneObject(), &original);
  EXPECT_TRUE(first->GetSceneObject().IsActiveInHierarchy());
  EXPECT_EQ(first->GetTransform().GetParent(), nullptr);
  EXPECT_EQ(first->GetPool(), &pool);
  // The count covers only clones waiting for reuse: with two handed out and none returned it is 0.
  EXPECT_EQ(pool.GetPooledCount(), 0);
}

TEST_F(PoolTest, TheLastReleasedCloneComesBackFirstAndActive) {
  SceneObjectPool pool(SceneObject::CreateTemplate("Plain"));
  const auto a = pool.AcquireSceneObject();
  const auto b = pool.AcquireSceneObject();
  SceneObject* objectA = &a->GetSceneObject();
  SceneObject* objectB = &b->GetSceneObject();
  // The two ways back are mixed on purpose: through the pool, and through Destroy on the wrapper,
  // which for a pooled wrapper also returns the clone. Releasing a before b puts b on top.
  pool.ReleaseToPool(a);
  b->Destroy();
  EXPECT_FALSE(objectA->IsActiveSelf());
  EXPECT_FALSE(objectB->IsActiveSelf());
  EXPECT_EQ(pool.GetPooledCount(), 2);
  const auto again = pool.AcquireSceneObject();
  EXPECT_EQ(&again->GetSceneObject(), objectB);
  EXPECT_TRUE(objectB->IsActiveSelf());
  // With b's object out again, only a's is left, so this acquire empties the pool.
  EXPECT_EQ(&pool.AcquireSceneObject()->GetSceneObject(), objectA);
}

TEST_F(PoolTest, ReleasingResetsNothingButTheActiveFlag) {
  SceneObjectPool pool(SceneObject::CreateTemplate("Plain"));
  const auto wrapper = pool.AcquireSceneObject();
  SceneObject& parent = SceneObject::Create("Parent");
  wrapper->GetTransform().SetParent(&parent.GetTransform());
  wrapper->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  wrapper->Destroy();
  // The pool holds just the one clone, so this is the same object, still under its old parent and
  // at (1, 2, 3). Whoever acquires a clone must therefore place it anew.
  const auto again = pool.AcquireSceneObject();
  EXPECT_EQ(again->GetTransform().GetParent(), &parent.GetTransform());
  EXPECT_EQ(again->GetTransform().GetLocalPosition(), Vec3(1, 2, 3));
}

TEST_F(PoolTest, AWrapperWithoutPoolDestroysItsObject) {
  SceneObject& loose = SceneObject::Create("Loose");
  const auto wrapper = std::make_shared<TransformWrapper>(loose.GetTransform());
  EXPECT_EQ(wrapper->GetPool(), nullptr);
  // The id is read before Destroy because the reference must not be used once the object is gone;
  // the lookup by id needs no reference.
  const ObjectId id = loose.GetInstanceId();
  wrapper->Destroy();
  RunFrames(1);
  EXPECT_EQ(engine::LookupObject(id), nullptr);
  EXPECT_EQ(SceneObject::Find("Loose"), nullptr);
}

TEST_F(PoolTest, TheWrapperCachesTheComponentsOfItsClone) {
  // The second argument is the function that fills the wrapper's cached components.
  SceneObjectPool pool(FullTemplate(), &RoadObject::CacheComponents);
  const auto wrapper = pool.AcquireSceneObject();
  SceneObject& clone = wrapper->GetSceneObject();
  SceneObject& body = clone.GetTransform().GetChild(0).GetSceneObject();
  EXPECT_EQ(wrapper->GetAnimator(), clone.GetComponent<Animator>());
  EXPECT_EQ(wrapper->GetObstacleMoveAnimation(), clone.GetComponent<ObstacleMoveAnimation>());
  EXPECT_EQ(wrapper->GetMeshRenderer(), body.GetComponent<MeshRenderer>());
  EXPECT_EQ(wrapper->GetObjectCollisionHandler(), body.GetComponent<ObjectCollisionHandler>());
  EXPECT_EQ(wrapper->GetObjectCollisionHandler()->type, ObjectCollisionHandler::COIN);
  // The equalities above would also hold if both sides were null; this rules that out for the
  // animator.
  EXPECT_NE(wrapper->GetAnimator(), nullptr);
}

TEST_F(PoolTest, MissingComponentsGiveEmptyAccessors) {
  SceneObject& root = SceneObject::CreateTemplate("Bare");
  // Only on a child, where the animator and the moving-obstacle component are not looked for.
  SceneObject& child = SceneObject::Create("Child", &root.GetTransform());
  child.AddComponent<Animator>();
  child.AddComponent<ObstacleMoveAnimation>();
  SceneObjectPool pool(root, &RoadObject::CacheComponents);
  const auto wrapper = pool.AcquireSceneObject();
  EXPECT_EQ(wrapper->GetAnimator(), nullptr);
  EXPECT_EQ(wrapper->GetObstacleMoveAnimation(), nullptr);
  // The template has no renderer or handler anywhere, whereas the animator and the moving-obstacle
  // component exist but sit on the child.
  EXPECT_EQ(wrapper->GetMeshRenderer(), nullptr);
  EXPECT_EQ(wrapper->GetObjectCollisionHandler(), nullptr);
}

TEST_F(PoolTest, EndOfAnimationGivesBackOrHides) {
  SceneObject& root = SceneObject::CreateTemplate("Coin gain");
  root.AddComponent<EndPooledAnimation>();
  SceneObjectPool pool(root);
  const auto wrapper = pool.AcquireSceneObject();
  // The component is taken from the clone, not the template, since it is the clone that has to go
  // back.
  EndPooledAnimation& ender = *wrapper->GetSceneObject().GetComponent<EndPooledAnimation>();
  // The wrapper must be set before OnEnd, which returns the clone through it.
  ender.SetAnimationWrapper(wrapper);
  ender.OnEnd();
  EXPECT_FALSE(wrapper->GetSceneObject().IsActiveSelf());
  EXPECT_EQ(pool.GetPooledCount(), 1);

  SceneObject& popup = SceneObject::Create("Popup");
  // This component has no wrapper or pool to return to, so ending only deactivates the object.
  popup.AddComponent<EndAnimation>().OnEnd();
  EXPECT_FALSE(popup.IsActiveSelf());
}

}  // namespace
