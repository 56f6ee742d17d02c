// Hiscore comparison and the texts the menus show.
#include <gtest/gtest.h>

#include "content/Global.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "run/HiscoreManager.h"
#include "run/MainHiscore.h"
#include "support/EngineFixture.h"

namespace {

// A last score of -1 stands for no run played yet, which is not the same as a run that scored 0:
// the first shows no "Last Score" line.
struct StatusCase {
  int lastScore;
  bool cheated;
  int storedBefore;
  const char* text;
  int storedAfter;
};

// The fixture serves both TEST_P and TEST_F. GetParam may only be called in the first kind, as the
// plain tests have no parameter.
class HiscoreTest : public GameTest, public ::testing::WithParamInterface<StatusCase> {
 protected:
  // The main hiscore's text as the menus show it when they start.
  std::string ShownText() {
    // Every call builds a new object, so the component starts afresh and compares the scores
    // again, as on a new visit to the menus.
    SceneObject& object = SceneObject::Create("_MainHiscore");
    Text& text = object.AddComponent<Text>();
    object.AddComponent<MainHiscore>();
    // The text is written when the component starts, which takes a frame.
    RunFrames(1);
    return text.GetText();
  }
};

TEST_P(HiscoreTest, TheStatusShowsTheLastScoreAndStoresARecordUnlessCheated) {
  const StatusCase& c = GetParam();
  PlayerPrefs::SetInt(MainHiscore::HISCORE_KEY, c.storedBefore);
  // The globals and the stored hiscore are set before the text is built, because the comparison is
  // made at the start.
  Global::lastMainScore = c.lastScore;
  Global::usedCheat = c.cheated;
  EXPECT_EQ(ShownText(), c.text);
  // The default of -1 differs from every expected value, so a missing entry cannot pass for a
  // stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt(MainHiscore::HISCORE_KEY, -1), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiscoreTest,
    ::testing::Values(StatusCase{-1, false, 0, "Hiscore: 0", 0}, StatusCase{57, false, 80, "Last Score: 57\nHiscore: 80", 80},
                      StatusCase{95, false, 80, "NEW HISCORE: 95", 95},
                      StatusCase{95, true, 80, "NEW HISCORE: 95 (Not saved because cheats were active)", 80},
                      StatusCase{57, true, 80, "Last Score: 57 (With Cheats)\nHiscore: 80", 80},
                      StatusCase{0, false, 80, "Last Score: 0\nHiscore: 80", 80},
                      StatusCase{80, false, 80, "Last Score: 80\nHiscore: 80", 80},
                      StatusCase{0, false, 0, "Last Score: 0\nHiscore: 0", 0}));

TEST_F(HiscoreTest, ASecondLookAfterARecordShowsTheSameNumberTwice) {
  PlayerPrefs::SetInt(MainHiscore::HISCORE_KEY, 80);
  Global::lastMainScore = 95;
  EXPECT_EQ(ShownText(), "NEW HISCORE: 95");
  // The first look stored 95, so the second compares 95 with 95. An equal score is no record, and
  // the plain text comes back.
  EXPECT_EQ(ShownText(), "Last Score: 95\nHiscore: 95");
}

TEST_F(HiscoreTest, WithoutAStoredHiscoreItReadsAsZero) {
  Global::lastMainScore = -1;
  EXPECT_EQ(ShownText(), "Hiscore: 0");
  // Reading a missing hiscore as 0 must not write that 0 to the store.
  EXPECT_FALSE(PlayerPrefs::HasKey(MainHiscore::HISCORE_KEY));
}

}  // namespace
