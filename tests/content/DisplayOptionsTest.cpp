// The player's 3D resolution and text size: one of the offered choices from the store, anything
// else the default with one warning.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "content/ContentFixture.h"
#include "content/DisplayOptions.h"
#include "engine/core/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/RenderSettings.h"
#include "platform/Text.h"

namespace {

class DisplayOptionsTest : public ContentTest {};

TEST_F(DisplayOptionsTest, OnlyAnOfferedPercentageIsLoadedAndAnythingElseIsFullResolutionWithAWarning) {
  using Stored = std::variant<std::monostate, int, float, std::string>;
  // Holds a value of any type the store can contain; monostate means that the key is absent.
  struct Case {
    Stored stored;
    float scale;
    const char* warning;  // a part of the log line, or nullptr for none
  };
  const Case cases[] = {
      {std::monostate{}, 1.0f, nullptr},
      {100, 1.0f, nullptr},
      {75, 0.75f, nullptr},
      {50, 0.5f, nullptr},
      {25, 1.0f, "is 25 percent, not one of 100, 75 or 50"},  // the command line's least, not offered here
      {-1, 1.0f, "is -1 percent"},
      {-2, 1.0f, "is -2 percent"},
      {0, 1.0f, "is 0 percent"},
      {75.0f, 1.0f, "is not a whole number"},
      {std::string("50"), 1.0f, "is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning ? c.warning : "no warning");
    // The absent case writes nothing, so without this it would read the value of the case before
    // it, should the cases be reordered.
    PlayerPrefs::DeleteKey(DisplayOptions::RENDER_SCALE_KEY);
    if (const int* i = std::get_if<int>(&c.stored)) PlayerPrefs::SetInt(DisplayOptions::RENDER_SCALE_KEY, *i);
    if (const float* f = std::get_if<float>(&c.stored)) PlayerPrefs::SetFloat(DisplayOptions::RENDER_SCALE_KEY, *f);
    if (const auto* s = std::get_if<std::string>(&c.stored)) PlayerPrefs::SetString(DisplayOptions::RENDER_SCALE_KEY, *s);
    // 0.3 is none of the expected scales, so a match afterwards shows that Load set the scale
    // itself, also when it falls back to full resolution.
    RenderSettings::SetRenderScale(0.3f);  // whatever was drawn before
    // Drops earlier entries, so that those taken after Load are its own.
    engine::Engine::TakeLogEntries();
    DisplayOptions::Load();
    EXPECT_FLOAT_EQ(RenderSettings::GetRenderScale(), c.scale);
    // 1, 0.75 and 0.5 are exact in binary, so the product is a whole number and the cast cuts
    // nothing off.
    EXPECT_EQ(DisplayOptions::GetRenderScalePercent(), static_cast<int>(c.scale * 100));
    const auto logs = engine::Engine::TakeLogEntries();
    if (!c.warning) {
      EXPECT_TRUE(logs.empty());
      continue;
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, engine::Engine::LogLevel::WARNING);
    // rfind with position 0 can match only at the start, so this tests the beginning of the line.
    EXPECT_EQ(logs[0].text.rfind("DisplayOptions: the stored render scale ", 0), 0u) << logs[0].text;
    EXPECT_NE(logs[0].text.find(c.warning), std::string::npos) << logs[0].text;
    EXPECT_TRUE(PlayerPrefs::HasKey(DisplayOptions::RENDER_SCALE_KEY)) << "kept until the player chooses";
  }
}

// A number that is not offered throws before anything changes: after the refused 60, both the
// drawn scale and the stored value are still those of 75.
TEST_F(DisplayOptionsTest, AChoiceIsStoredAndDrawnAtOnceAndANumberNotOfferedIsRefused) {
  DisplayOptions::SetRenderScalePercent(75);
  EXPECT_FLOAT_EQ(RenderSettings::GetRenderScale(), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetInt(DisplayOptions::RENDER_SCALE_KEY, -1), 75);
  EXPECT_THROW(DisplayOptions::SetRenderScalePercent(60), std::logic_error);
  EXPECT_FLOAT_EQ(RenderSettings::GetRenderScale(), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetInt(DisplayOptions::RENDER_SCALE_KEY, -1), 75);
}

// Percentages become factors, 125 giving 1.25. This valid size is loaded first so that the
// fallback to 1.0 for the stored 110 is a visible change and not just the starting state.
TEST_F(DisplayOptionsTest, TheTextSizeIsOneOfItsChoicesShownAtOnceAndAnythingElseTheUsualSizeWithAWarning) {
  PlayerPrefs::SetInt(DisplayOptions::TEXT_SIZE_KEY, 125);
  DisplayOptions::Load();
  EXPECT_FLOAT_EQ(Text::GetSizeScale(), 1.25f);
  EXPECT_EQ(DisplayOptions::GetTextSizePercent(), 125);
  for (const auto& [stored, warning] : {std::pair<int, const char*>{110, "is 110 percent, not one of 100, 125 or 150"},
                                         std::pair<int, const char*>{0, "is 0 percent"}}) {
    PlayerPrefs::SetInt(DisplayOptions::TEXT_SIZE_KEY, stored);
    engine::Engine::TakeLogEntries();
    DisplayOptions::Load();
    EXPECT_FLOAT_EQ(Text::GetSizeScale(), 1.0f);
    const auto logs = engine::Engine::TakeLogEntries();
    // Exactly one line is expected; the assertion also keeps logs[0] below from reading an empty
    // list.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].text.rfind("DisplayOptions: the stored text size ", 0), 0u) << logs[0].text;
    EXPECT_NE(logs[0].text.find(warning), std::string::npos) << logs[0].text;
    EXPECT_NE(logs[0].text.find("texts are shown at their usual size"), std::string::npos) << logs[0].text;
  }
  DisplayOptions::SetTextSizePercent(150);
  EXPECT_FLOAT_EQ(Text::GetSizeScale(), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetInt(DisplayOptions::TEXT_SIZE_KEY, -1), 150);
  // 200 is above the largest choice; it is refused with an exception, not reduced to 150, and the
  // size already shown stays.
  EXPECT_THROW(DisplayOptions::SetTextSizePercent(200), std::logic_error);
  EXPECT_FLOAT_EQ(Text::GetSizeScale(), 1.5f);
}

}  // namespace
