// The scene graph and lifecycle guarantees the game relies on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "support/EngineFixture.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace {

// Records the lifecycle calls it receives, in order, into a shared log.
class Spy : public ComponentOf<Spy> {
 public:
  // Static because the components are built inside AddComponent and Instantiate, out of the test's
  // direct reach. While it is null, hooks still run but leave no record.
  static std::vector<std::string>* calls;
  explicit Spy(std::string tag = "spy") : tag(std::move(tag)) {}
  std::string tag;
  // One reference to an object and one to a component, so the clone test can check that both kinds
  // are remapped.
  Ref<SceneObject> partner;
  Ref<Spy> partnerSpy;
  int updates = 0;

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    ++updates;
    Record("Update");
  }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  // Joins tag and hook into entries such as "a.Start", so several spies can share one log and a
  // test can compare the order of their calls as a single list.
  void Record(const char* hook) {
    if (calls) calls->push_back(tag + "." + hook);
  }
};
std::vector<std::string>* Spy::calls = nullptr;

class SceneGraphTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Spy::calls = &calls;
  }
  // The pointer is cleared first: hooks that run while the base tears down are then not recorded,
  // and the static does not go on pointing at this fixture's vector once the fixture is gone.
  void TearDown() override {
    Spy::calls = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(SceneGraphTest, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
  SceneObject& outside = SceneObject::Create("Outside");
  SceneObject& original = SceneObject::CreateTemplate("Car");
  SceneObject& wheel = SceneObject::Create("Wheel", &original.GetTransform());
  Spy& rootSpy = original.AddComponent<Spy>();
  Spy& wheelSpy = wheel.AddComponent<Spy>();
  // Three references for three cases: the root's to a child object and to that child's component
  // both lie inside the tree and must move to the copy, while the wheel's leads out of the tree
  // and must stay as it is.
  rootSpy.partner = &wheel;
  rootSpy.partnerSpy = &wheelSpy;
  wheelSpy.partner = &outside;

  SceneObject& copy = SceneObject::Instantiate(original);
  Spy* copyRoot = copy.GetComponent<Spy>();
  // A fatal check, since the lines below dereference the pointer; the child count is fatal too
  // because GetChild(0) needs a child.
  ASSERT_NE(copyRoot, nullptr);
  ASSERT_EQ(copy.GetTransform().GetChildCount(), 1);
  SceneObject& copyWheel = copy.GetTransform().GetChild(0).GetSceneObject();
  EXPECT_EQ(copyRoot->partner.Get(), &copyWheel);
  EXPECT_EQ(copyRoot->partnerSpy.Get(), copyWheel.GetComponent<Spy>());
  EXPECT_EQ(copyWheel.GetComponent<Spy>()->partner.Get(), &outside);
  EXPECT_EQ(copy.GetTransform().GetParent(), nullptr);
  EXPECT_TRUE(copy.IsActiveInHierarchy());
  EXPECT_FALSE(original.IsActiveInHierarchy()) << "a template is never live";
}

// Scene settings in a struct: a clone starts fresh and takes the settings whole.
struct GaugeSettings {
  Ref<SceneObject> needle;
  Ref<SceneObject> dial;
  int scale = 10;
};
// Settings names the base whose fields a clone takes over. Whatever is declared in Gauge itself
// starts at its initializer in the clone, so a new field belongs in GaugeSettings if a template is
// meant to pass it on.
class Gauge final : public ComponentOf<Gauge>, public GaugeSettings {
 public:
  using Settings = GaugeSettings;
  int reading = 0;                // set by the code
  std::unique_ptr<int> history;   // not copyable: a whole copy would not even compile
};
// Sits on the child and points back at the root's Gauge, which shows that a reference held
// elsewhere in the tree finds the newly built component and not the template's.
class GaugeReader final : public ComponentOf<GaugeReader> {
 public:
  Ref<Gauge> gauge;
};

TEST_F(SceneGraphTest, AComponentWithSettingsIsClonedFreshWithItsSettingsWhole) {
  SceneObject& outside = SceneObject::Create("Dial");
  SceneObject& original = SceneObject::CreateTemplate("Meter");
  SceneObject& needle = SceneObject::Create("Needle", &original.GetTransform());
  Gauge& gauge = original.AddComponent<Gauge>();
  gauge.needle = &needle;
  gauge.dial = &outside;
  // Each value differs from its default (25 against 10, 7 against 0, a pointer against null), so
  // the checks below can tell a copied field from a fresh one. The enabled flag is no part of
  // GaugeSettings, yet the clone must have it too.
  gauge.scale = 25;
  gauge.reading = 7;
  gauge.history = std::make_unique<int>(3);
  gauge.SetEnabled(false);
  needle.AddComponent<GaugeReader>().gauge = &gauge;

  SceneObject& copy = SceneObject::Instantiate(original);
  Gauge* copied = copy.GetComponent<Gauge>();
  ASSERT_NE(copied, nullptr);
  SceneObject& copiedNeedle = copy.GetTransform().GetChild(0).GetSceneObject();
  EXPECT_EQ(copied->needle.Get(), &copiedNeedle) << "a reference into the tree goes to the copy";
  EXPECT_EQ(copied->dial.Get(), &outside) << "a reference out of the tree stays";
  EXPECT_EQ(copied->scale, 25);
  EXPECT_EQ(copied->reading, 0) << "state the code sets is not copied";
  EXPECT_EQ(copied->history, nullptr);
  EXPECT_FALSE(copied->IsEnabled());
  EXPECT_EQ(copiedNeedle.GetComponent<GaugeReader>()->gauge.Get(), copied) << "references to it find the fresh copy";
  EXPECT_EQ(engine::LookupObject(copied->GetInstanceId()), copied);
}

TEST_F(SceneGraphTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject& object = SceneObject::Create("Doomed");
  SceneObject::Create("Child", &object.GetTransform()).AddComponent<Spy>("child");
  // Taken before the destroy, because the plain reference is of no use once the frame has ended;
  // from then on the test asks only this Ref and Find.
  Ref<SceneObject> ref(object);
  SceneObject::Destroy(object);
  EXPECT_EQ(SceneObject::Find("Doomed"), &object) << "still there for the rest of the frame";
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(SceneObject::Find("Doomed"), nullptr);
  EXPECT_EQ(SceneObject::Find("Child"), nullptr);
  // Calling back() on an empty vector is undefined, so an empty log has to end the test here. The
  // last entry comes from the child, though only its parent was destroyed.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "child.OnDestroy");
}

TEST_F(SceneGraphTest, DestroyedObjectsGiveBackTheirSlotsAndOldReferencesStayEmpty) {
  SceneObject& original = SceneObject::CreateTemplate("Coin");
  SceneObject::Create("Shine", &original.GetTransform()).AddComponent<Spy>("shine");
  Ref<SceneObject> first(SceneObject::Instantiate(original));
  RunFrames(1);
  SceneObject::Destroy(*first);
  RunFrames(1);
  // The baseline is read after one full cycle, when the template, its child and the slots given
  // back by the first clone are already counted. The loop must fit into exactly these.
  const std::size_t slotsAfterOne = engine::ObjectRegistry::Get().GetSlotCount();

  // Thousands of clones made and destroyed one after another need no more slots than one did.
  for (int i = 0; i < 2000; ++i) {
    // One frame lets the clone live and the second carries out its destroy. Without the second,
    // clones would overlap and the slot count would say nothing about reuse.
    SceneObject& copy = SceneObject::Instantiate(original);
    RunFrames(1);
    SceneObject::Destroy(copy);
    RunFrames(1);
  }
  EXPECT_EQ(engine::ObjectRegistry::Get().GetSlotCount(), slotsAfterOne);

  // The slot of the first clone is taken by a later object, yet the old reference finds nothing.
  SceneObject& reused = SceneObject::Instantiate(original);
  EXPECT_FALSE(first);
  EXPECT_EQ(first.Get(), nullptr);
  // An empty Ref still reports the id it was made with. The ids must differ even where the slot is
  // the same, or the old reference would find the new object.
  EXPECT_NE(reused.GetInstanceId(), first.GetId());
  EXPECT_EQ(engine::LookupObject(reused.GetInstanceId()), &reused);
}

TEST_F(SceneGraphTest, StartRunsOnceBeforeTheFirstUpdateAndNotWhileInactive) {
  SceneObject& active = SceneObject::Create("Active");
  active.AddComponent<Spy>("a");
  SceneObject& inactive = SceneObject::Create("Inactive");
  // Switched off before the component is added, so "b" does not even get Awake; adding first would
  // log b.Awake and b.OnEnable at once.
  inactive.SetActive(false);
  inactive.AddComponent<Spy>("b");
  RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
  calls.clear();
  inactive.SetActive(true);
  RunFrames(1);
  // Awake and OnEnable come from SetActive, the rest from the frame. b.Start stands before
  // a.Update because waiting starts run ahead of the frame's updates, not just ahead of the
  // component's own.
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneGraphTest, AComponentEnabledFramesAfterItWokeStartsBeforeItsFirstUpdate) {
  SceneObject& object = SceneObject::Create("Object");
  Spy& late = object.AddComponent<Spy>("late");
  // The object is active, so AddComponent has already run Awake and OnEnable, and this call adds
  // OnDisable. Start is still owed, and three frames must not deliver it.
  late.SetEnabled(false);
  RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.OnDisable"}));
  calls.clear();
  late.SetEnabled(true);
  RunFrames(2);
  // Enabling again repeats OnEnable but not Awake, and the Start that was held back comes once,
  // before the first of two updates.
  EXPECT_EQ(calls, (std::vector<std::string>{"late.OnEnable", "late.Start", "late.Update", "late.Update"}));
}

TEST_F(SceneGraphTest, SceneSettingsAreSetBeforeAwakeOfABuiltScene) {
  std::string seenAtAwake;
  class Reader : public ComponentOf<Reader> {
   public:
    std::string setting;
    std::string* seen = nullptr;

   protected:
    // Dereferences seen without a check, which works only if Awake waits until the scene's builder
    // has set both fields. Run from within AddComponent, it would meet a null pointer.
    void Awake() override { *seen = setting; }
  };
  SceneManager::RegisterScene(7, [&] {
    Reader& reader = SceneObject::Create("Reader").AddComponent<Reader>();
    reader.seen = &seenAtAwake;
    reader.setting = "authored";
  });
  SceneManager::LoadScene(7);
  RunFrames(1);
  EXPECT_EQ(seenAtAwake, "authored");
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 7);
}

// A component that survives scene loads once, like the game's application-wide state.
class Survivor : public ComponentOf<Survivor> {
 public:
  static Survivor* first;

 protected:
  void Awake() override {
    // A later copy finds the place taken, asks for its own object to be destroyed and returns
    // before it can claim the static or mark itself to survive loads.
    if (first && first != this) {
      SceneObject::Destroy(GetSceneObject());
      return;
    }
    first = this;
    SceneObject::DontDestroyOnLoad(GetSceneObject());
  }
  void OnDestroy() override {
    // Only the holder clears the static. When a duplicate is destroyed, first points at another
    // component and has to stay.
    if (first == this) first = nullptr;
  }
};
Survivor* Survivor::first = nullptr;

TEST_F(SceneGraphTest, ASurvivorOutlivesSceneLoadsAndALaterCopyRemovesItself) {
  // Each load of scene 0 builds a new Keeper, so the second load below produces the duplicate that
  // must remove itself.
  SceneManager::RegisterScene(0, [] {
    SceneObject::Create("Keeper").AddComponent<Survivor>();
    SceneObject::Create("Menu");
  });
  SceneManager::RegisterScene(1, [] { SceneObject::Create("Run"); });
  SceneManager::LoadScene(0);
  RunFrames(1);
  Survivor* first = Survivor::first;
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene(1);
  RunFrames(1);
  EXPECT_EQ(SceneObject::Find("Menu"), nullptr);
  EXPECT_NE(SceneObject::Find("Run"), nullptr);
  EXPECT_EQ(Survivor::first, first);
  SceneManager::LoadScene(0);
  // Two frames leave room for the load and for the second Keeper's destroy, which takes effect
  // only at the end of a frame.
  RunFrames(2);
  int keepers = 0;
  for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) keepers += root->GetName() == "Keeper";
  EXPECT_EQ(keepers, 1);
  EXPECT_EQ(Survivor::first, first);
  // The static outlives the test, so it is reset here and a later test cannot start with this
  // Survivor as its first.
  Survivor::first = nullptr;
}

TEST_F(SceneGraphTest, TimeScaleZeroStopsScaledTimeButNotRealTimeOrRoutines) {
  SceneObject& object = SceneObject::Create("Clock");
  Spy& spy = object.AddComponent<Spy>();
  int routineSteps = 0;
  // The routine goes on while it returns true. By the end it has made 32 steps (1 at once, 1 in
  // the first frame, 30 in the paused ones), far below the limit of 1000, so it cannot run out
  // during the measurement.
  spy.StartRoutine([&] { return ++routineSteps < 1000; });
  RunFrames(1);
  Time::SetTimeScale(0.0f);
  const float scaledBefore = Time::GetTime();
  const double realBefore = Time::RealtimeSinceStartup();
  const int stepsBefore = routineSteps;
  const int updatesBefore = spy.updates;
  RunFrames(30);
  // Exact equality is right for scaled time, to which zero is added each frame. Real time is a sum
  // of 30 small steps and needs the tolerance.
  EXPECT_EQ(Time::GetTime(), scaledBefore);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_NEAR(Time::RealtimeSinceStartup() - realBefore, 30 * FRAME, 1e-4);
  EXPECT_EQ(routineSteps - stepsBefore, 30);
  EXPECT_EQ(spy.updates - updatesBefore, 30) << "updates still run; they see a zero frame time";
}

TEST_F(SceneGraphTest, ARoutineTakesItsFirstStepAtOnceAndEndsWithItsObject) {
  SceneObject& object = SceneObject::Create("Waiter");
  Spy& spy = object.AddComponent<Spy>();
  int steps = 0;
  spy.StartRoutine([&] {
    ++steps;
    return true;
  });
  EXPECT_EQ(steps, 1);
  // The count goes 1 at the start, 3 after two frames, 4 in the frame that carries out the
  // destroy, and stays at 4 for the two frames after it.
  RunFrames(2);
  EXPECT_EQ(steps, 3);
  SceneObject::Destroy(object);
  RunFrames(3);
  EXPECT_EQ(steps, 4) << "the frame of the destroy still steps it; afterwards nothing";
}

TEST_F(SceneGraphTest, FindSearchesActiveObjectsDepthFirstAndComponentLookupIsPreOrder) {
  SceneObject& root = SceneObject::Create("Root");
  SceneObject& a = SceneObject::Create("A", &root.GetTransform());
  SceneObject& hidden = SceneObject::Create("Target", &a.GetTransform());
  hidden.SetActive(false);
  SceneObject& b = SceneObject::Create("B", &root.GetTransform());
  SceneObject& visible = SceneObject::Create("Target", &b.GetTransform());
  // Depth first, the order is Root, A, hidden Target, B, visible Target. The hidden one comes
  // first and is passed over only because it is inactive; with true, the component lookup below
  // returns it.
  EXPECT_EQ(SceneObject::Find("Target"), &visible);
  Spy& hiddenSpy = hidden.AddComponent<Spy>();
  Spy& visibleSpy = visible.AddComponent<Spy>();
  EXPECT_EQ(root.GetComponentInChildren<Spy>(), &visibleSpy);
  EXPECT_EQ(root.GetComponentInChildren<Spy>(true), &hiddenSpy);
}

// Lookups by a base class or an interface, over objects whose components are of several classes.
class Dial {
 public:
  virtual ~Dial() = default;
  virtual int Reading() const = 0;
};
// A base class between Component and the concrete classes, passed to ComponentOf as its second
// argument. Dial, in contrast, is no Component at all, so the two test lookup by base and by
// unrelated interface.
class Instrument : public Component {};
class Barometer final : public ComponentOf<Barometer, Instrument>, public Dial {
 public:
  int Reading() const override { return 1013; }
};
class Clock final : public ComponentOf<Clock>, public Dial {
 public:
  int Reading() const override { return 12; }
};
class Thermometer final : public ComponentOf<Thermometer, Instrument> {};
class WallClock : public ComponentOf<WallClock> {};
// Derives from WallClock without a ComponentOf of its own, so it carries WallClock's class
// identity. AddComponent must refuse it with a logic_error and leave nothing on the object.
class CuckooClock : public WallClock {};

TEST_F(SceneGraphTest, ComponentLookupByClassBaseOrInterfaceFindsTheFirstThatIsOne) {
  SceneObject& root = SceneObject::Create("Wall");
  SceneObject& left = SceneObject::Create("Left", &root.GetTransform());
  SceneObject& right = SceneObject::Create("Right", &root.GetTransform());
  Thermometer& thermometer = left.AddComponent<Thermometer>();
  Clock& clock = left.AddComponent<Clock>();
  Barometer& barometer = right.AddComponent<Barometer>();
  EXPECT_EQ(left.GetComponent<Dial>(), &clock) << "the thermometer before it is no dial";
  EXPECT_EQ(left.GetComponent<Instrument>(), &thermometer);
  EXPECT_EQ(left.GetComponent<Barometer>(), nullptr);
  EXPECT_EQ(right.GetComponent<Dial>(), &barometer);
  EXPECT_EQ(right.GetComponent<Instrument>(), &barometer);
  EXPECT_EQ(right.GetComponent<Clock>(), nullptr);
  std::vector<Dial*> dials;
  root.GetComponentsInChildren<Dial>(dials);
  EXPECT_EQ(dials, (std::vector<Dial*>{&clock, &barometer}));
  std::vector<Instrument*> instruments;
  root.GetComponentsInChildren<Instrument>(instruments);
  EXPECT_EQ(instruments, (std::vector<Instrument*>{&thermometer, &barometer}));
  SceneObject& copy = SceneObject::Instantiate(root);
  EXPECT_EQ(copy.GetComponentInChildren<Dial>()->Reading(), 12) << "a copy's components are looked up by their own class";
  EXPECT_NE(copy.GetComponentInChildren<Barometer>(), &barometer);
  EXPECT_THROW(root.AddComponent<CuckooClock>(), std::logic_error) << "it would be taken for a wall clock";
  EXPECT_EQ(root.GetComponent<WallClock>(), nullptr);
}

TEST_F(SceneGraphTest, ActiveInHierarchyFollowsEveryChangeAboveTheObject) {
  SceneObject& top = SceneObject::Create("Top");
  SceneObject& middle = SceneObject::Create("Middle", &top.GetTransform());
  SceneObject& leaf = SceneObject::Create("Leaf", &middle.GetTransform());
  SceneObject& elsewhere = SceneObject::Create("Elsewhere");
  SceneObject& shelf = SceneObject::CreateTemplate("Shelf");
  // The steps build on one another, each pair giving a change and the leaf's expected state after
  // it. In step 6 the leaf leaves "Elsewhere", which stays inactive, so the true result shows that
  // the former parent no longer counts. Step 7 puts the branch under a template, which is never
  // live.
  const std::vector<std::pair<std::function<void()>, bool>> steps = {
      {[] {}, true},
      {[&] { top.SetActive(false); }, false},
      {[&] { top.SetActive(true); }, true},
      {[&] { middle.SetActive(false); }, false},
      {[&] { leaf.GetTransform().SetParent(&elsewhere.GetTransform()); }, true},
      {[&] { elsewhere.SetActive(false); }, false},
      {[&] { leaf.GetTransform().SetParent(&middle.GetTransform()); middle.SetActive(true); }, true},
      {[&] { middle.GetTransform().SetParent(&shelf.GetTransform()); }, false},
      {[&] { middle.GetTransform().SetParent(nullptr); }, true},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    EXPECT_EQ(leaf.IsActiveInHierarchy(), steps[i].second) << "after step " << i;
    // Asked twice so that the answer is also checked when nothing has changed since the last
    // question.
    EXPECT_EQ(leaf.IsActiveInHierarchy(), steps[i].second) << "asked again after step " << i;
  }
}

TEST_F(SceneGraphTest, SetParentKeepsLocalCoordinatesUnlessAskedToKeepTheWorldPlacement) {
  SceneObject& parent = SceneObject::Create("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  SceneObject& child = SceneObject::Create("Child");
  child.GetTransform().SetLocalPosition({1, 2, 3});
  child.GetTransform().SetParent(&parent.GetTransform());
  EXPECT_EQ(child.GetTransform().GetLocalPosition(), Vec3(1, 2, 3));
  // The parent is only shifted, so world is parent plus local: 10 + 1 = 11 in x. Detaching with
  // true keeps that world position, and the local x turns from 1 into 11.
  EXPECT_EQ(child.GetTransform().GetPosition(), Vec3(11, 2, 3));
  child.GetTransform().SetParent(nullptr, true);
  EXPECT_EQ(child.GetTransform().GetLocalPosition(), Vec3(11, 2, 3));
}

}  // namespace
