// The pickup feedback managers refuse what their animations cannot play: a template without the
// part the animation needs, a show before the first frame, no template at all. Each says which
// manager and which part.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "helpers/EndPooledAnimation.h"
#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"

namespace {

// Each part is its own bit, so a template's parts are joined with | and tested one at a time with
// &. TEXT | END is 3, which leaves ANIMATOR (4) out. A further part needs the next power of two,
// 8.
enum Part { TEXT = 1, END = 2, ANIMATOR = 4 };

struct BrokenCase {
  const char* name;
  bool coins;  // the coin manager, else the heart manager
  int parts;   // what its template carries
  // Compared with the whole message, so a change of wording in a manager has to be repeated here.
  const char* error;
};

// The coin rows each lack one part. The heart rows carry no TEXT either, yet their errors name
// only the end or the animator: a heart needs no text.
const BrokenCase CASES[] = {
    {"CoinsWithoutText", true, END | ANIMATOR, "CoinAnimationManager: the coin animation 'Broken' has no text"},
    {"HeartWithoutEnd", false, ANIMATOR, "HeartAnimationManager: the heart animation 'Broken' has no EndPooledAnimation"},
    {"CoinsWithoutAnimator", true, TEXT | END, "CoinAnimationManager: the coin animation 'Broken' has no animator"},
    {"HeartWithoutAnimator", false, END, "HeartAnimationManager: the heart animation 'Broken' has no animator"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// The message of the logic_error the call throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& call) {
  // Only logic_error and what derives from it becomes a message; another exception passes through
  // and fails the test.
  try {
    call();
  } catch (const std::logic_error& error) {
    return error.what();
  }
  return "";
}

// A fresh game state; no run is loaded.
class PooledAnimationManagerTest : public GameTest {
 protected:
  static SceneObject& Template(int parts) {
    SceneObject& root = SceneObject::CreateTemplate("Broken");
    // The text sits on a child, while the other two parts sit on the root itself.
    if (parts & TEXT) SceneObject::Create("Amount", &root.GetTransform()).AddComponent<Text>();
    if (parts & END) root.AddComponent<EndPooledAnimation>();
    if (parts & ANIMATOR) root.AddComponent<Animator>();
    return root;
  }
};

class BrokenTemplateTest : public PooledAnimationManagerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, TheShowCallNamesTheMissingPart) {
  const BrokenCase& c = GetParam();
  SceneObject& holder = SceneObject::Create("_Animations");
  // Filled by either branch so that the frame and the check below are shared. The lambdas refer to
  // the component on the holder, which outlives the branch.
  std::function<void()> show;
  if (c.coins) {
    CoinAnimationManager& manager = holder.AddComponent<CoinAnimationManager>();
    manager.coinAnimationTemplate = &Template(c.parts);
    show = [&manager] { manager.ShowCoinAnimation(5); };
  } else {
    HeartAnimationManager& manager = holder.AddComponent<HeartAnimationManager>();
    manager.heartAnimationTemplate = &Template(c.parts);
    show = [&manager] { manager.ShowHeartAnimation(); };
  }
  // The manager starts in this frame; without it the show would fail for being too early instead
  // of for the missing part. The call is outside ErrorOf, so a broken template must not throw
  // until it is shown.
  RunFrames(1);
  EXPECT_EQ(ErrorOf(show), c.error);
}

// The case name ends the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Parts, BrokenTemplateTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(PooledAnimationManagerTest, AShowBeforeTheFirstFrameAndAMissingTemplateAreRefused) {
  SceneObject& holder = SceneObject::Create("_Animations");
  CoinAnimationManager& coins = holder.AddComponent<CoinAnimationManager>();
  HeartAnimationManager& hearts = holder.AddComponent<HeartAnimationManager>();
  // Only the hearts get a template, so the error of the first frame below can come only from the
  // coins.
  hearts.heartAnimationTemplate = &Template(END | ANIMATOR);
  EXPECT_EQ(ErrorOf([&] { coins.ShowCoinAnimation(5); }),
            "CoinAnimationManager: ShowCoinAnimation was called before the manager started");
  EXPECT_EQ(ErrorOf([&] { hearts.ShowHeartAnimation(); }),
            "HeartAnimationManager: ShowHeartAnimation was called before the manager started");
  EXPECT_EQ(ErrorOf([&] { RunFrames(1); }), "CoinAnimationManager: no coin animation template is set");
  // A manager that failed to start must not be left registered as the instance.
  EXPECT_EQ(CoinAnimationManager::INSTANCE, nullptr);
}

}  // namespace
