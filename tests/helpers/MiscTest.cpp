// Number and text formatting as the player reads it.
#include <gtest/gtest.h>

#include <locale>

#include "helpers/Misc.h"
#include "helpers/SceneExtensions.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// English digit grouping; the machine's C library has no English locale of its own.
struct CommaGrouping : std::numpunct<char> {
  char do_thousands_sep() const override { return ','; }
  // Group sizes are character values, not digits, read from the lowest digits up, and the last one
  // repeats. A single 3 therefore splits 1000000 into 1,000,000, while the character '3' would ask
  // for a group of 51.
  std::string do_grouping() const override { return "\3"; }
};

class WithCommaGrouping : public ::testing::Test {
 protected:
  // Only the number punctuation of the classic locale is replaced. The new locale owns the facet
  // and frees it with its last copy, so there is no delete. The call returns the locale that was
  // in force, which TearDown puts back for the tests that follow.
  void SetUp() override { previous = std::locale::global(std::locale(std::locale::classic(), new CommaGrouping)); }
  void TearDown() override { std::locale::global(previous); }
  std::locale previous;
};

TEST_F(WithCommaGrouping, FormatNumberGroupsDigitsAsTheDeviceDoes) {
  EXPECT_EQ(Misc::FormatNumber(0), "0");
  EXPECT_EQ(Misc::FormatNumber(999), "999");
  EXPECT_EQ(Misc::FormatNumber(5000), "5,000");
  EXPECT_EQ(Misc::FormatNumber(1000000), "1,000,000");
  EXPECT_EQ(Misc::FormatNumber(-25000), "-25,000");
}

// A locale that groups differently from English: its own separator and group sizes are kept.
struct IndianGrouping : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  // Three digits first and then groups of two, with the two repeating: 12345678 becomes
  // 1.23.45.678.
  std::string do_grouping() const override { return "\3\2"; }
};

// The classic locale has no grouping and so prints 1000 plain; the commas expected here have to
// come from FormatNumber itself. The global locale is swapped by hand, and since a failed EXPECT
// does not leave the test, the last line still restores it.
TEST(Misc, FormatNumberGroupsInThreesWhereTheLocaleDefinesNoGrouping) {
  const std::locale previous = std::locale::global(std::locale::classic());
  // The cases lie on both sides of the first separator in both signs and end at the limits of int.
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int, which
  // also means its sign cannot be dropped by negating it as an int.
  const std::pair<int, const char*> cases[] = {{0, "0"},           {7, "7"},           {999, "999"},
                                               {1000, "1,000"},    {25000, "25,000"},  {100000, "100,000"},
                                               {1234567, "1,234,567"}, {-999, "-999"}, {-1000, "-1,000"},
                                               {-25000, "-25,000"}, {2147483647, "2,147,483,647"},
                                               {-2147483647 - 1, "-2,147,483,648"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(Misc::FormatNumber(number), text) << number;
  std::locale::global(std::locale(std::locale::classic(), new IndianGrouping));
  EXPECT_EQ(Misc::FormatNumber(12345678), "1.23.45.678");
  std::locale::global(previous);
}

TEST(Misc, AmountToStringShortensLargeAmounts) {
  // Both thresholds are pinned from each side: 99999 stays in full and 100000 becomes K, 9999999
  // is still K and 10000000 becomes M. The remainder is cut off, not rounded, so 9999999 gives
  // 9999K.
  const std::pair<int, const char*> cases[] = {{0, "0"},          {99999, "99999"},        {100000, "100K"}, {150000, "150K"},
                                               {9999999, "9999K"}, {10000000, "10M"},       {12345678, "12M"}, {-5, "-5"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(Misc::AmountToString(amount), text) << amount;
}

TEST(Misc, NumberToOrdinalFollowsEnglish) {
  // 11, 12 and 13 take "th" in spite of their last digit, and so do 111 and 112, so the last two
  // digits decide; 101 is back to "st". Zero and negative numbers get no ending.
  const std::pair<int, const char*> cases[] = {{-3, "-3"},   {0, "0"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},    {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"},
                                               {111, "111th"}, {112, "112th"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(Misc::NumberToOrdinal(number), text) << number;
}

TEST(Misc, GetDigitsTakesTheDigitsAfterTheGivenDecimalPlaces) {
  // The last argument is the number of decimals to skip and the middle one the number of digits to
  // take. Skipping two decimals of 0.12345 leaves 345, whose first two digits are 34; 0.5 gives 50
  // because missing digits count as zero.
  EXPECT_EQ(Misc::GetDigits(0.125f, 2, 1), 25);
  EXPECT_EQ(Misc::GetDigits(0.12345f, 2, 2), 34);
  EXPECT_EQ(Misc::GetDigits(0.5f, 2, 0), 50);
  EXPECT_EQ(Misc::GetDigits(0.0f, 2, 2), 0);
}

TEST(Misc, UppercaseFirstChangesOnlyTheFirstCharacter) {
  EXPECT_EQ(Misc::UppercaseFirst(""), "");
  EXPECT_EQ(Misc::UppercaseFirst("the retro camera effect"), "The retro camera effect");
  EXPECT_EQ(Misc::UppercaseFirst("Already"), "Already");
  EXPECT_EQ(Misc::UppercaseFirst("1st"), "1st");
}

TEST(Misc, CreateColorDividesBy255) {
  const Color bronze = Misc::CreateColor(242, 143, 123, 255);
  EXPECT_EQ(bronze, Misc::BRONZE);
}

class SceneExtensionsTest : public EngineTest {};

TEST_F(SceneExtensionsTest, FindRecursivelyIsPreOrderAndIncludesTheTransformItself) {
  SceneObject& root = SceneObject::Create("Panel");
  SceneObject& first = SceneObject::Create("First", &root.GetTransform());
  SceneObject& deep = SceneObject::Create("_Label", &first.GetTransform());
  SceneObject& second = SceneObject::Create("_Label", &root.GetTransform());
  EXPECT_EQ(SceneExtensions::FindRecursively(root.GetTransform(), "Panel"), &root.GetTransform());
  // Two objects carry this name. Pre-order goes down through First before it reaches the root's
  // second child, so the deeper label wins; a search level by level would return the other one.
  EXPECT_EQ(SceneExtensions::FindRecursively(root.GetTransform(), "_Label"), &deep.GetTransform());
  EXPECT_NE(&second, &deep);
  EXPECT_EQ(SceneExtensions::FindRecursively(root.GetTransform(), "Missing"), nullptr);
}

TEST_F(SceneExtensionsTest, DestroyChildrenLeavesThemForTheRestOfTheFrame) {
  SceneObject& root = SceneObject::Create("Holder");
  SceneObject::Create("A", &root.GetTransform());
  SceneObject::Create("B", &root.GetTransform());
  SceneExtensions::DestroyChildren(root);
  // The children are still counted until a frame has run, so code that refills a holder in the
  // same frame sees old and new children together.
  EXPECT_EQ(root.GetTransform().GetChildCount(), 2);
  RunFrames(1);
  EXPECT_EQ(root.GetTransform().GetChildCount(), 0);
}

}  // namespace
