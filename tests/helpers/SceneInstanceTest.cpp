// A component's published instance: taken by the one that publishes, left alone by a copy that
// goes without ever taking the part, and gone with every fresh start of the game without a reset
// of the class's own.
#include <gtest/gtest.h>

#include "helpers/SceneInstance.h"
#include "platform/StaticState.h"

namespace {

struct Manager {
  static Manager* INSTANCE;
};
Manager* Manager::INSTANCE = nullptr;

TEST(SceneInstance, IsTakenAndGivenUpOnlyByItsOwnerAndClearedByAFreshStart) {
  Manager survivor, copy;
  SceneInstance<Manager>::Publish(&survivor);
  SceneInstance<Manager>::Withdraw(&copy);
  EXPECT_EQ(Manager::INSTANCE, &survivor) << "a copy that never took the part leaves the one that did";
  SceneInstance<Manager>::Withdraw(&survivor);
  EXPECT_EQ(Manager::INSTANCE, nullptr);

  SceneInstance<Manager>::Publish(&copy);
  StaticState::ResetAll(StaticState::GAME);
  EXPECT_EQ(Manager::INSTANCE, nullptr) << "publishing registered the reset";
}

}  // namespace
