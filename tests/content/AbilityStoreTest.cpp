/*
 * Exercises the ability table, the stored list of unlocked abilities and the stored choice of one
 * ability per kind. Unlocks go from SetUnlocked to the "UnlockedAbilities" string and come back
 * through VehicleAbility::Load; choices go from CarSettings to the "CarSettings" string and come
 * back when a CarSettings is made. Both strings are comma-separated ids, but the first is a set in
 * id order while the second has one fixed slot per kind, with -1 for none. Reading a damaged
 * string drops just the bad entries and leaves the string as it was until the next change writes
 * it anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/AnimationAbility.h"
#include "content/CameraEffectAbility.h"
#include "content/CarSettings.h"
#include "content/Global.h"
#include "content/ParticleEffectAbility.h"
#include "content/VehicleAbility.h"
#include "engine/core/Engine.h"
#include "platform/PlayerPrefs.h"

namespace {

// Keeps the order of the list, so comparing the result checks the order of the abilities as well
// as which ones are there.
std::vector<int> Ids(const std::vector<VehicleAbility*>& abilities) {
  std::vector<int> ids;
  for (const VehicleAbility* ability : abilities) ids.push_back(ability->GetId());
  return ids;
}

// Asks each table entry in turn, so the ids come out ascending whatever order the stored list had:
// "8,12,1" is expected as {1, 8}.
std::vector<int> UnlockedIds() {
  std::vector<int> ids;
  for (int id = 0; id < VehicleAbility::GetAbilitiesCount(); ++id) {
    if (VehicleAbility::GetAbility(id)->IsUnlocked()) ids.push_back(id);
  }
  return ids;
}

// The kind is the same string that GetAbilities and SetSelectedAbility take as their key, so a
// changed spelling here would not match the stores' lookups either.
struct AbilityRow {
  int id;
  const char* kind;
  const char* name;
};

// The ability table as the game's design prints it.
const AbilityRow PRINTED_ABILITIES[] = {
    {0, "Animation", "Sideflip"},          {1, "Animation", "Hydraulics"},       {2, "Camera Effect", "Retro"},
    {3, "Vehicle Effect", "Elipse"},       {4, "Vehicle Effect", "Blue Stars"},  {5, "Vehicle Effect", "Purple Stars"},
    {6, "Vehicle Effect", "Electroshoot"}, {7, "Vehicle Effect", "Flares"},      {8, "Vehicle Effect", "Goldfire"},
};

class AbilityStoreTest : public ContentTest {};

TEST_F(AbilityStoreTest, TableMatchesThePrintedOne) {
  // The loop below visits only the printed rows, so a tenth ability in the game's table would be
  // noticed only by this count.
  ASSERT_EQ(VehicleAbility::GetAbilitiesCount(), 9);
  for (const AbilityRow& row : PRINTED_ABILITIES) {
    SCOPED_TRACE(row.name);
    const VehicleAbility* ability = VehicleAbility::GetAbility(row.id);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->GetId(), row.id);
    EXPECT_EQ(ability->GetTypeKey(), row.kind);
    EXPECT_EQ(ability->GetName(), row.name);
  }
  // dynamic_cast gives null both for a missing ability and for one of another class, so the single
  // assertion after the casts covers both and guards the dereferences that follow.
  auto* sideflip = dynamic_cast<AnimationAbility*>(VehicleAbility::GetAbility(0));
  auto* hydraulics = dynamic_cast<AnimationAbility*>(VehicleAbility::GetAbility(1));
  auto* retro = dynamic_cast<CameraEffectAbility*>(VehicleAbility::GetAbility(2));
  ASSERT_TRUE(sideflip && hydraulics && retro);
  EXPECT_EQ(sideflip->GetTriggerNames(), (std::vector<std::string>{"moveSideflipLeft", "moveSideflipRight"}));
  EXPECT_TRUE(sideflip->PlaysOnMove());
  EXPECT_EQ(hydraulics->GetTriggerNames(), std::vector<std::string>{"hydraulics"});
  EXPECT_FALSE(hydraulics->PlaysOnMove());
  EXPECT_TRUE(retro->IsRetroCamera());
  for (int id = 3; id <= 8; ++id) {
    auto* effect = dynamic_cast<ParticleEffectAbility*>(VehicleAbility::GetAbility(id));
    ASSERT_NE(effect, nullptr);
    // Effect ids count from 0 within their own kind: Elipse, ability 3, has effect 0 and Goldfire,
    // ability 8, has effect 5.
    EXPECT_EQ(effect->GetEffectId(), id - 3);
  }
  // The first id past the end and the first below 0 both give null instead of throwing, so callers
  // with an id from outside have to check the result.
  EXPECT_EQ(VehicleAbility::GetAbility(9), nullptr);
  EXPECT_EQ(VehicleAbility::GetAbility(-1), nullptr);
}

TEST_F(AbilityStoreTest, AbilitiesByKind) {
  EXPECT_EQ(Ids(VehicleAbility::GetAbilities("Animation")), (std::vector<int>{0, 1}));
  EXPECT_EQ(Ids(VehicleAbility::GetAbilities("Camera Effect")), (std::vector<int>{2}));
  EXPECT_EQ(Ids(VehicleAbility::GetAbilities("Vehicle Effect")), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  // An unknown kind is an empty list here, whereas CarSettings::SetSelectedAbility throws for the
  // same "Horn".
  EXPECT_TRUE(VehicleAbility::GetAbilities("Horn").empty());
}

TEST_F(AbilityStoreTest, FreshInstallHasNothingUnlocked) {
  VehicleAbility::Load();
  EXPECT_TRUE(UnlockedIds().empty());
  // Winnable means not unlocked yet, so with nothing unlocked the whole table is returned in id
  // order.
  EXPECT_EQ(Ids(VehicleAbility::GetWinnableAbilities()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Load only reads: it must not leave an empty list behind on a fresh install.
  EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedAbilities"));
}

TEST_F(AbilityStoreTest, UnlocksAreStoredInIdOrderAndSurviveARelaunch) {
  VehicleAbility::GetAbility(2)->SetUnlocked(true);
  EXPECT_EQ(Stored("UnlockedAbilities"), "2");
  VehicleAbility::GetAbility(0)->SetUnlocked(true);
  // Ability 2 was unlocked first, yet 0 is written first: each unlock writes the whole list again
  // from the table in id order, without appending.
  EXPECT_EQ(Stored("UnlockedAbilities"), "0,2");
  EXPECT_EQ(Ids(VehicleAbility::GetWinnableAbilities()), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));

  Relaunch();
  // The relaunch puts the table back to its start, so the two ids can come only from the stored
  // string.
  VehicleAbility::Load();
  EXPECT_EQ(UnlockedIds(), (std::vector<int>{0, 2}));
}

struct UnlockCase {
  const char* stored;
  std::vector<int> unlocked;
};

// Each entry stands or falls alone. In "8,12,1" the 12 names no ability and is skipped while 8 and
// 1 count; "3.5" is not cut down to 3; and a repeated 2 unlocks ability 2 once.
TEST_F(AbilityStoreTest, StoredUnlockListsAreReadSkippingWhatIsUnreadable) {
  const UnlockCase cases[] = {
      {"0,3,5", {0, 3, 5}}, {"", {}},          {"8,12,1", {1, 8}}, {"x,4,,", {4}},
      {"-1,9,7", {7}},      {"3.5,6", {6}},    {",,,", {}},        {"2,2,2", {2}},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "'");
    PlayerPrefs::SetString("UnlockedAbilities", c.stored);
    // Starts each case with nothing unlocked. Otherwise 0, 3 and 5 from the first case could still
    // be unlocked in the second, which expects none.
    VehicleAbility::ResetTable();
    VehicleAbility::Load();
    EXPECT_EQ(UnlockedIds(), c.unlocked);
    // Skipping bad entries does not repair the string; loading leaves it exactly as stored.
    EXPECT_EQ(Stored("UnlockedAbilities"), c.stored);
  }
}

TEST_F(AbilityStoreTest, UnlocksWrittenBackAfterADamagedListHoldOnlyValidIds) {
  PlayerPrefs::SetString("UnlockedAbilities", "8,oops,12,,3");
  VehicleAbility::Load();
  // Loading took 8 and 3 from the damaged list. This unlock adds 5 and writes the table's state,
  // so "oops", 12 and the empty entry disappear from the store.
  VehicleAbility::GetAbility(5)->SetUnlocked(true);
  EXPECT_EQ(Stored("UnlockedAbilities"), "3,5,8");
}

class CarSettingsStoreTest : public ContentTest {};

TEST_F(CarSettingsStoreTest, FreshInstallSelectsNothingAndStoresNothing) {
  CarSettings& settings = Global::GetCarSettings();
  std::vector<std::string> kinds;
  for (const auto& selection : settings.GetSelectedAbilities()) {
    kinds.push_back(selection.GetName());
    EXPECT_EQ(selection.GetAbility(), nullptr);
  }
  // This order of kinds is also the order of the slots in the "CarSettings" string; changing it
  // would give stored ids to the wrong kind.
  EXPECT_EQ(kinds, (std::vector<std::string>{"Animation", "Camera Effect", "Vehicle Effect"}));
  EXPECT_EQ(settings.GetAnimation(), nullptr);
  EXPECT_EQ(settings.GetCameraEffect(), nullptr);
  EXPECT_EQ(settings.GetVehicleEffect(), nullptr);
  // Index 0 stands for no ability, so the abilities of a kind count from 1.
  for (std::string_view kind : VehicleAbility::SETTING_NAMES) EXPECT_EQ(settings.GetSelectedAbilityIndex(kind), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("CarSettings"));
}

TEST_F(CarSettingsStoreTest, EveryChangeStoresAllThreeKinds) {
  for (const int won : {1, 2, 8}) VehicleAbility::GetAbility(won)->SetUnlocked(true);
  CarSettings& settings = Global::GetCarSettings();
  settings.SetSelectedAbility("Camera Effect", VehicleAbility::GetAbility(2));
  // The kinds without a choice are written as -1, so that an id keeps its slot even when the slots
  // before it are empty.
  EXPECT_EQ(Stored("CarSettings"), "-1,2,-1");
  settings.SetSelectedAbility("Camera Effect", nullptr);
  EXPECT_EQ(Stored("CarSettings"), "-1,-1,-1");
  // Without a kind argument the ability goes to the slot of its own kind: 1 to Animation, 2 to
  // Camera Effect, 8 to Vehicle Effect.
  settings.SetSelectedAbility(*VehicleAbility::GetAbility(1));
  settings.SetSelectedAbility(*VehicleAbility::GetAbility(2));
  settings.SetSelectedAbility(*VehicleAbility::GetAbility(8));
  EXPECT_EQ(Stored("CarSettings"), "1,2,8");
  // The index is the position within the kind plus one, not the ability id: Goldfire, id 8, is the
  // sixth of ids 3 to 8, and Hydraulics, id 1, is the second animation.
  EXPECT_EQ(settings.GetSelectedAbilityIndex("Vehicle Effect"), 6);
  EXPECT_EQ(settings.GetSelectedAbilityIndex("Animation"), 2);
  EXPECT_EQ(settings.GetSelectedAbilityIndex("Camera Effect"), 1);

  Relaunch();
  VehicleAbility::Load();  // first, as the start-up does
  CarSettings& reloaded = Global::GetCarSettings();
  ASSERT_NE(reloaded.GetAnimation(), nullptr);
  EXPECT_EQ(reloaded.GetAnimation()->GetName(), "Hydraulics");
  ASSERT_NE(reloaded.GetCameraEffect(), nullptr);
  EXPECT_EQ(reloaded.GetCameraEffect()->GetName(), "Retro");
  ASSERT_NE(reloaded.GetVehicleEffect(), nullptr);
  EXPECT_EQ(reloaded.GetVehicleEffect()->GetName(), "Goldfire");
}

TEST_F(CarSettingsStoreTest, SelectingThroughTheSelectionStoresTheOwner) {
  CarSettings& settings = Global::GetCarSettings();
  // Slot 2 is the vehicle effect. A change made on the selection itself must still store all three
  // slots, just as one made through CarSettings does.
  settings.GetSelectedAbilities()[2].SetAbility(VehicleAbility::GetAbility(4));
  EXPECT_EQ(Stored("CarSettings"), "-1,-1,4");
}

// The kind is checked before anything is written, so a refused call leaves no "CarSettings" key.
// An unknown kind throws even when the ability is null.
TEST_F(CarSettingsStoreTest, AnAbilityOfAnotherKindIsAProgrammingError) {
  CarSettings& settings = Global::GetCarSettings();
  EXPECT_THROW(settings.SetSelectedAbility("Animation", VehicleAbility::GetAbility(2)), std::invalid_argument);
  EXPECT_THROW(settings.SetSelectedAbility("Horn", nullptr), std::invalid_argument);
  EXPECT_FALSE(PlayerPrefs::HasKey("CarSettings"));
}

struct SelectionCase {
  const char* stored;
  int animation, camera, effect;  // selected ids, -1 for none
};

// A bad entry empties its own slot and no other: "x,2,banana" still selects Retro. In "2,5,0" all
// the ids exist, but each belongs to another kind than its slot, so all three slots stay empty.
TEST_F(CarSettingsStoreTest, StoredSelectionsAreReadSlotBySlot) {
  const SelectionCase cases[] = {
      {"1,2,8", 1, 2, 8},
      {"0,-1,3", 0, -1, 3},
      {"0,2", 0, 2, -1},       // two entries leave the third kind empty
      {"1", 1, -1, -1},
      {"", -1, -1, -1},
      {",,", -1, -1, -1},
      {"x,2,banana", -1, 2, -1},
      {"2,5,0", -1, -1, -1},   // each id of another kind than its slot
      {"9,2,42", -1, 2, -1},   // ids that name no ability
      {"1,2,8,0,0", 1, 2, 8},  // extra entries are ignored
  };
  for (int id = 0; id < VehicleAbility::GetAbilitiesCount(); ++id) VehicleAbility::GetAbility(id)->SetUnlocked(true);
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "'");
    PlayerPrefs::SetString("CarSettings", c.stored);
    // A new object for each case reads the string just stored; the shared one from Global would
    // have been filled only once.
    CarSettings settings;
    const auto idOf = [](const VehicleAbility* ability) { return ability ? ability->GetId() : -1; };
    EXPECT_EQ(idOf(settings.GetAnimation()), c.animation);
    EXPECT_EQ(idOf(settings.GetCameraEffect()), c.camera);
    EXPECT_EQ(idOf(settings.GetVehicleEffect()), c.effect);
    EXPECT_EQ(Stored("CarSettings"), c.stored);
  }
}

// Reading the choice checks the id and its kind but not whether the ability is unlocked, so a
// stored selection outlives a lost unlock.
TEST_F(CarSettingsStoreTest, ASelectionNoLongerUnlockedStaysSelectedAndLoadingStoresNothing) {
  // Sideflip (0) is not in the unlock list, Retro (2) is.
  PlayerPrefs::SetString("UnlockedAbilities", "2");
  PlayerPrefs::SetString("CarSettings", "0,2,-1");
  VehicleAbility::Load();
  // Makes sure that the case under test really exists: if ability 0 were unlocked, the checks
  // below would prove nothing.
  ASSERT_FALSE(VehicleAbility::GetAbility(0)->IsUnlocked());
  CarSettings& settings = Global::GetCarSettings();
  ASSERT_NE(settings.GetAnimation(), nullptr);
  EXPECT_EQ(settings.GetAnimation()->GetId(), 0);
  ASSERT_NE(settings.GetCameraEffect(), nullptr);
  EXPECT_EQ(settings.GetCameraEffect()->GetId(), 2);
  EXPECT_EQ(Stored("CarSettings"), "0,2,-1") << "loading stores nothing";
}

}  // namespace
