// The player's progress when it cannot be saved, through the real game: a disk that refuses
// writes, a read-only data folder, and a second copy of the game on the same folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/FlowFixture.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the test's own, so that several copies of the game can share it.
class DataFolder {
 public:
  DataFolder() {
    char pattern[] = "/tmp/swerve-store-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    path = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
  }
  std::string path;
};

bool ShowsText(DriverProcess& game, const std::string& text) {
  const Json texts = game.Ok({{"cmd", "texts"}})["texts"];
  return std::any_of(texts.begin(), texts.end(), [&](const Json& shown) { return shown["text"] == text; });
}

bool LogsContain(const Json& state, const std::string& part) {
  const Json& logs = state["logs"];
  return std::any_of(logs.begin(), logs.end(), [&](const Json& line) { return line.get<std::string>().find(part) != std::string::npos; });
}

TEST(StoreFlow, ASetprefTheDiskRefusesAnswersTheStoresErrorAndTheValueIsKeptForTheSession) {
  // Files may not grow past 256 KiB: writes beyond fail as on a full disk, and the signal the
  // system sends for them, which ends a process that does not ignore it, is left to the game.
  DriverProcess game({}, 1, {}, [] {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 300}});
  const std::string big(512 * 1024, 'x');
  const Json refused = game.Send({{"cmd", "setpref"}, {"key", "OwnedCars"}, {"string", big}});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(refused.value("error", "").rfind("the store could not save 'OwnedCars': ", 0), 0u) << refused.dump().substr(0, 300);
  EXPECT_NE(refused.value("error", "").find("disk"), std::string::npos) << refused.value("error", "");
  EXPECT_TRUE(StoredValue(game, "OwnedCars") == big) << "kept in memory for the rest of the session";

  game.Ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_TRUE(ShowsText(game, "Your progress could not be saved; the game keeps trying"));
  const Json deleted = game.Send({{"cmd", "delpref"}, {"key", "OwnedCars"}});
  EXPECT_EQ(deleted["ok"], true) << "a deletion that fits replaces the value that did not: " << deleted.dump();
  EXPECT_EQ(StoredValue(game, "OwnedCars"), Json());
}

TEST(StoreFlow, AReadOnlyDataFolderShowsTheProgressAndSaysItCannotBeSaved) {
  DataFolder folder;
  {
    DriverProcess first(folder.path);
    first.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 1250}});
  }
  // Root may write anywhere: the game then runs as a user who does not own the folder.
  const bool root = geteuid() == 0;
  fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  DriverProcess game(folder.path, 1, {}, [root] {
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
  });

  const Json state = game.Ok({{"cmd", "state"}});
  EXPECT_TRUE(LogsContain(state, "Store: the data folder is read-only")) << state.dump();
  EXPECT_EQ(game.Ok({{"cmd", "game"}})["coins"], 1250);
  game.Ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_TRUE(ShowsText(game, "Progress cannot be saved: the save folder is read-only"));
  const Json refused = game.Send({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 5}});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused.value("error", "").find("read-only"), std::string::npos) << refused.dump();
}

TEST(StoreFlow, ASecondCopyOnTheSameFolderIsToldItIsInUseAndRunsReadOnly) {
  DataFolder folder;
  auto first = std::make_unique<DriverProcess>(folder.path);
  first->Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 900}});

  DriverProcess second(folder.path);
  EXPECT_TRUE(LogsContain(second.Ok({{"cmd", "state"}}), "in use by another copy of the game"));
  EXPECT_EQ(second.Ok({{"cmd", "game"}})["coins"], 900);
  second.Ok({{"cmd", "frames"}, {"n", 1}});
  EXPECT_TRUE(ShowsText(second, "Progress cannot be saved: another copy of Swerve is using the save folder"));
  const Json refused = second.Send({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 1}});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused.value("error", "").find("in use by another copy"), std::string::npos) << refused.dump();

  // The first copy goes on saving; once it has quit, the second takes the folder over at its next
  // save, and a third copy finds the folder the second's.
  first->Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 950}});
  first.reset();
  second.Ok({{"cmd", "setpref"}, {"key", "Hiscore"}, {"int", 77}});
  EXPECT_TRUE(LogsContain(second.Ok({{"cmd", "state"}}), "Store: the other copy of the game has let go of the data folder; this copy saves"));
  DriverProcess third(folder.path);
  EXPECT_TRUE(LogsContain(third.Ok({{"cmd", "state"}}), "in use by another copy of the game"));
  EXPECT_EQ(StoredValue(third, "Hiscore"), 77);
  EXPECT_EQ(StoredValue(third, "API_ID"), 1) << "the change the second copy kept is saved with it";
}

}  // namespace
