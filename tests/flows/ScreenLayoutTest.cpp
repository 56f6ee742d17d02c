// Every screen and popup of the game, with its longest texts, on the screens it is played on:
// phones upright and turned, desktop windows and tablets, at the player's smallest and largest
// text size. On each the player must see everything and reach everything: no element outside the
// screen (a list that scrolls may run on below its view), no two controls on top of each other,
// every control at least a fingertip (9 mm) tall and wide where the screen's density is known, no
// text cut (each fits its rectangle at the size it is drawn at), and no text or picture under
// another one, the coin balance or a control it does not belong to. The table of screens and
// sizes is printed; a failing cell lists its faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "menus/MenuScreenId.h"
#include "support/FlowFixture.h"

namespace {

struct ScreenSize {
  const char* name;
  int width;
  int height;
  double dpi;
  // The notch's and the rounded corners' insets from the left, top, right and bottom edges.
  std::array<double, 4> insets{0, 0, 0, 0};
};

// Phones (20:9, 19.5:9, 21:9), desktop windows at 16:9 and tablets at 4:3, upright and turned.
constexpr ScreenSize SIZES[] = {
    {"1080x2400@420", 1080, 2400, 420}, {"2400x1080@420", 2400, 1080, 420}, {"1170x2532@460", 1170, 2532, 460},
    {"720x1600@320", 720, 1600, 320},   {"1600x720@320", 1600, 720, 320},   {"1080x2520@420", 1080, 2520, 420},
    {"2520x1080@420", 2520, 1080, 420}, {"1280x720@96", 1280, 720, 96},     {"1920x1080@96", 1920, 1080, 96},
    {"768x1024@132", 768, 1024, 132},   {"2048x1536@264", 2048, 1536, 264},
    // A phone with a notch, upright and turned.
    {"1170x2532 notch", 1170, 2532, 460, {0, 141, 0, 102}}, {"2532x1170 notch", 2532, 1170, 460, {141, 0, 141, 63}},
};

// What a fingertip needs, and how far apart a text keeps from what is beside it (canvas units).
constexpr double FINGER_MILLIMETRES = 9.0;
constexpr double TEXT_GAP_UNITS = 4.0;
constexpr double SLACK_PIXELS = 0.5;
// The coin balance, drawn over every menu screen (and beside the run's lives).
const std::string BADGE = "/_CoinsPanel";

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  Box Grown(double by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
  Box Within(const Box& clip) const {
    const double left = std::max(x, clip.x), top = std::max(y, clip.y);
    return {left, top, std::min(Right(), clip.Right()) - left, std::min(Bottom(), clip.Bottom()) - top};
  }
  bool Overlaps(const Box& other) const {
    return x < other.Right() - SLACK_PIXELS && other.x < Right() - SLACK_PIXELS && y < other.Bottom() - SLACK_PIXELS &&
           other.y < Bottom() - SLACK_PIXELS;
  }
};

Box BoxOf(const Json& rect) { return {rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>()}; }

std::string Describe(const Box& b) {
  std::ostringstream out;
  out << "[" << std::lround(b.x) << ", " << std::lround(b.y) << ", " << std::lround(b.width) << " x " << std::lround(b.height) << "]";
  return out.str();
}

std::string ShortPath(const std::string& path) {
  // The last two names are enough to tell an element.
  const std::size_t last = path.rfind('/');
  if (last == std::string::npos || last == 0) return path;
  const std::size_t before = path.rfind('/', last - 1);
  return before == std::string::npos ? path : path.substr(before + 1);
}

bool IsUnder(const std::string& path, const std::string& ancestor) {
  return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 && path[ancestor.size()] == '/';
}

// An element as the checks see it: what of it shows (clipped to the view it scrolls in).
struct Shown {
  std::string path;
  Box rect;    // where it is laid out
  Box seen;    // the part inside the view it scrolls in (the whole rect outside any)
  Box view;    // that view (the screen outside any)
  bool scrolls = false;
  bool control = false;
  bool text = false;
  bool picture = false;
  bool badge = false;  // the coin balance: drawn over every screen, nothing may lie under it
  double scale = 1;
  const Json* source = nullptr;
};

class ScreenLayout : public FlowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    game.Ok({{"cmd", "setpref"}, {"key", "text_size"}, {"int", GetParam()}});
    Relaunch();
  }

  // The faults of what shows now, at the size the screen has.
  std::vector<std::string> Faults(const ScreenSize& size) {
    const Json layout = game.Ok({{"cmd", "layout"}});
    std::vector<std::string> faults;
    if (std::abs(layout["textScale"].get<double>() - GetParam() / 100.0) > 1e-6) {
      faults.push_back("texts are drawn at " + std::to_string(layout["textScale"].get<double>()) + " of their size");
    }
    const Json& elements = layout["elements"];
    // What a cover (a dim behind a dialog, a full-screen background) hides is out of the player's
    // sight and reach; the checks look at what lies over the last one.
    std::size_t first = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].value("cover", false)) first = i + 1;
    }
    // Everything but the covers keeps to the part of the screen clear of the notch and corners.
    const Box screen = BoxOf(layout["safeArea"]);
    std::vector<Shown> shown;
    for (std::size_t i = first; i < elements.size(); ++i) {
      const Json& e = elements[i];
      Shown s;
      s.path = e["path"];
      s.rect = BoxOf(e["rect"]);
      s.scrolls = e.contains("view");
      s.view = s.scrolls ? BoxOf(e["view"]) : screen;
      s.seen = s.rect.Within(s.view);
      s.control = e.value("control", false);
      s.text = e.contains("text");
      s.picture = e.value("picture", false);
      s.badge = s.path.size() >= BADGE.size() && s.path.compare(s.path.size() - BADGE.size(), BADGE.size(), BADGE) == 0;
      s.scale = e["scale"].get<double>();
      s.source = &e;
      if (s.text) s.rect = BoxOf(e["ink"]), s.seen = s.rect.Within(s.view);
      shown.push_back(s);
    }
    for (const Shown& s : shown) CheckOne(s, size, screen, faults);
    for (std::size_t a = 0; a < shown.size(); ++a) {
      for (std::size_t b = a + 1; b < shown.size(); ++b) CheckPair(shown[a], shown[b], faults);
    }
    return faults;
  }

  static void CheckOne(const Shown& s, const ScreenSize& size, const Box& screen, std::vector<std::string>& faults) {
    const std::string name = ShortPath(s.path);
    // Outside the screen: sideways always, up and down unless the element scrolls in a view that
    // is itself on the screen.
    const Box& placed = s.scrolls ? s.view : s.rect;
    const bool outside = placed.x < screen.x - SLACK_PIXELS || placed.y < screen.y - SLACK_PIXELS ||
                         placed.Right() > screen.Right() + SLACK_PIXELS || placed.Bottom() > screen.Bottom() + SLACK_PIXELS;
    const bool cutSideways = s.scrolls && (s.rect.x < s.view.x - SLACK_PIXELS || s.rect.Right() > s.view.Right() + SLACK_PIXELS);
    if ((s.text || s.control || s.picture) && (outside || cutSideways)) {
      faults.push_back(name + " " + Describe(s.rect) + " is outside the screen's safe area");
    }
    if (s.control && !s.source->value("cover", false)) {
      const double finger = FINGER_MILLIMETRES / 25.4 * size.dpi;
      const Box& r = BoxOf((*s.source)["rect"]);
      if (r.width < finger - SLACK_PIXELS || r.height < finger - SLACK_PIXELS) {
        std::ostringstream out;
        out.precision(2);
        out << std::fixed << name << " is " << r.width / size.dpi * 25.4 << " x " << r.height / size.dpi * 25.4 << " mm";
        faults.push_back(out.str());
      }
    }
    if (s.text && !(*s.source)["fits"].get<bool>()) {
      faults.push_back(name + " \"" + (*s.source)["text"].get<std::string>() + "\" is cut at " +
                       std::to_string(std::lround((*s.source)["fontSize"].get<double>())));
    }
  }

  // Two controls may not share a pixel; a text keeps a gap to every other text, picture and
  // control; nothing lies under the coin balance but its own parts; pictures do not cover one
  // another (a picture on a control is the control's own).
  static void CheckPair(const Shown& a, const Shown& b, std::vector<std::string>& faults) {
    if (IsUnder(a.path, b.path) || IsUnder(b.path, a.path) || a.seen.Empty() || b.seen.Empty()) return;
    const auto content = [](const Shown& s) { return s.text || s.picture || s.control; };
    const char* fault = nullptr;
    double gap = 0;
    if (a.control && b.control) {
      fault = " overlaps ";
    } else if ((a.badge && content(b)) || (b.badge && content(a))) {
      fault = " lies under the coin balance with ";
    } else if ((a.text && content(b)) || (b.text && content(a))) {
      fault = " touches ";
      gap = TEXT_GAP_UNITS * std::min(a.scale, b.scale);
    } else if (a.picture && b.picture) {
      fault = " covers ";
    }
    if (fault && a.seen.Grown(gap / 2).Overlaps(b.seen.Grown(gap / 2))) {
      faults.push_back(ShortPath(a.path) + " " + Describe(a.seen) + fault + ShortPath(b.path) + " " + Describe(b.seen));
    }
  }

  // Goes to the screen afresh (from a relaunch) by the given way, then checks it at every size.
  void Check(const std::string& screen, const std::function<void()>& reach) {
    cells.emplace_back(screen, std::map<std::string, std::vector<std::string>>());
    auto& row = cells.back().second;
    Relaunch();
    reach();
    for (const ScreenSize& size : SIZES) {
      game.Ok({{"cmd", "resize"}, {"w", size.width}, {"h", size.height}, {"dpi", size.dpi}, {"insets", size.insets}});
      Frames(2);
      row[size.name] = Faults(size);
    }
  }

  void SetPref(const std::string& key, const Json& value) {
    const char* type = value.is_number_integer() ? "int" : value.is_number() ? "float" : "string";
    game.Ok({{"cmd", "setpref"}, {"key", key}, {type, value}});
  }
  void OpenWorld(int id) {
    const Json record = {{"id", id}, {"unlockedWorld", true}, {"rewardsUnlocked", 0}, {"hiscore", 0}};
    SetPref("WorldProgress_" + std::to_string(id), record.dump());
  }
  // The longest world name, the largest balance and a race of three options: the prize screen
  // offers "Reroll Reward", "Easier Reward" and "Coins x 5" for a reward chance of 0.5.
  void RichPlayer() {
    SetPref("API_ID", 2147483647);
    SetPref("RewardChance", 0.5);
    OpenWorld(8);
    Relaunch();
  }
  // The Ropes' prize screen, by the controls that lead there.
  void ToPrizeScreen() {
    Click({{"name", "_Worlds"}});
    Click({{"text", "The Ropes"}});
    Click({{"name", "_Race Button"}});
  }
  void ToRun(bool endless, const Json& world, double seconds) {
    game.Ok({{"cmd", "start"}, {"endless", endless}, {"world", world}});
    Seconds(seconds);
  }
  // A run the player steers through the free lanes, so that it goes on with its score growing.
  void ToSteeredRun(bool endless, const Json& world, double seconds) {
    game.Ok({{"cmd", "start"}, {"endless", endless}, {"world", world}});
    Steer(seconds);
    ASSERT_FALSE(Run()["reviveScreen"].get<bool>()) << "the steered run lost every life";
  }
  // Through the free lanes for that long.
  void Steer(double seconds) {
    constexpr int FRAMES_A_STEP = 3;
    for (int frame = 0; frame < seconds * 60; frame += FRAMES_A_STEP) {
      const Json run = Run();
      SteerTowards(NextFreeLane(run), run["lane"].get<int>(), FRAMES_A_STEP);
    }
  }
  void ToRevive() {
    ToRun(true, Json(), 0);
    for (int i = 0; i < 3000 && !Run()["reviveScreen"].get<bool>(); ++i) Frames(10);
    ASSERT_TRUE(Run()["reviveScreen"].get<bool>());
  }
  // A run started by a control of the menus, steered for a while so that it scores, then left to
  // lose its lives and the revive declined: its result shows over the menus.
  void ToResult(const Json& startedBy) {
    Click(startedBy);
    Frames(3);
    ASSERT_EQ(Game()["scene"], 1);
    Steer(10);
    for (int i = 0; i < 3000 && !Run()["reviveScreen"].get<bool>(); ++i) Frames(10);
    Click({{"name", "_ReviveNo"}});
    Frames(3);
    ASSERT_TRUE(Game()["result"].is_object()) << "the run's result shows";
  }

  std::string Table() const {
    std::ostringstream out;
    std::size_t width = 6;
    for (const auto& [screen, row] : cells) width = std::max(width, screen.size());
    out << std::string(width, ' ');
    for (const ScreenSize& size : SIZES) out << " | " << size.name;
    out << "\n";
    for (const auto& [screen, row] : cells) {
      out << screen << std::string(width - screen.size(), ' ');
      for (const ScreenSize& size : SIZES) {
        const auto& faults = row.at(size.name);
        std::string cell = faults.empty() ? "ok" : std::to_string(faults.size()) + " fault" + (faults.size() > 1 ? "s" : "");
        out << " | " << cell << std::string(std::string(size.name).size() > cell.size() ? std::string(size.name).size() - cell.size() : 0, ' ');
      }
      out << "\n";
    }
    return out.str();
  }

  // The cells by screen, in the order they were checked, each by size.
  std::vector<std::pair<std::string, std::map<std::string, std::vector<std::string>>>> cells;
};

TEST_P(ScreenLayout, EveryScreenAndPopupFitsEveryScreenItIsPlayedOn) {
  const auto click = [this](const Json& how) { Click(how); };
  RichPlayer();
  Check("main menu", [] {});
  Check("world list", [&] { click({{"name", "_Worlds"}}); });
  Check("world screen", [&] {
    click({{"name", "_Worlds"}});
    click({{"text", "Sailing Stones"}});
  });
  Check("world screen, endless open", [&] {
    SetPref("WorldProgress_0", Json({{"id", 0}, {"unlockedWorld", true}, {"rewardsUnlocked", 1}, {"hiscore", 1000000}}).dump());
    Relaunch();
    click({{"name", "_Worlds"}});
    click({{"text", "The Ropes"}});
  });
  Check("buy a world", [&] {
    click({{"name", "_Worlds"}});
    click({{"name", "_World Button 4"}});
  });
  Check("prize screen", [&] {
    ToPrizeScreen();
  });
  Check("video refused", [&] {
    ToPrizeScreen();
    game.Ok({{"cmd", "ads"}, {"mode", "fail"}, {"delay", 0}});
    click({{"text", "Reroll Reward"}});
    Seconds(0.5);
  });
  Check("reward summary", [&] {
    SetPref("RewardChance", 0.99);
    Relaunch();
    ToRun(false, 0, 300);
  });
  Check("garage", [&] {
    SetPref("UnlockedAbilities", "0,1,2,3,4,5,6,7,8");
    Relaunch();
    click({{"name", "_Garage"}});
    // The dearest car for sale, and the longest choice of every ability row.
    int dearest = 0;
    for (int i = 0; i < 40; ++i) {
      click({{"name", "_Browse Right"}});
      dearest = std::max(dearest, Game()["garage"]["cost"].get<int>());
    }
    for (int i = 0; i < 40 && Game()["garage"]["cost"].get<int>() != dearest; ++i) click({{"name", "_Browse Left"}});
    const Json rows = Game()["garage"]["abilities"];
    for (const Json& row : rows) {
      std::size_t longest = 0;
      for (std::size_t k = 0; k < row["entries"].size(); ++k) {
        if (row["entries"][k].get<std::string>().size() > row["entries"][longest].get<std::string>().size()) longest = k;
      }
      game.Ok({{"cmd", "select"}, {"path", "Menu Canvas/_Menus/_menu_2/_Garage Panels/_Options Panel/_Ability Rows/_" +
                                                row["kind"].get<std::string>() + " Row/_Dropdown"},
               {"index", longest}});
      Frames(2);
    }
  });
  Check("garage list", [&] {
    click({{"name", "_Garage"}});
    click({{"path", "Menu Canvas/_Menus/_menu_2/_Garage Panels/_Options Panel/_Ability Rows/_Vehicle Effect Row/_Dropdown"}});
  });
  Check("options", [&] { click({{"name", "_Options"}}); });
  Check("how to play", [&] { click({{"name", "_HowToPlay"}}); });
  Check("leaderboards", [&] { click({{"name", "_AllLeaderboards"}}); });
  Check("quit question", [&] {
    Press("Escape");
    ASSERT_EQ(PopupTexts(), (std::vector<std::string>{"Quit the game?", "Yes", "No"}));
  });
  Check("run result", [&] { ToResult({{"name", "_Play"}}); });
  // The run before has put its score on the boards.
  Check("leaderboards with scores", [&] { click({{"name", "_AllLeaderboards"}}); });
  Check("daily result", [&] { ToResult({{"name", "_DailyRun"}}); });
  Check("daily board", [&] {
    ToResult({{"name", "_DailyRun"}});
    click({{"name", "_Result Menu"}});
    ASSERT_EQ(Game()["menu"], DAILY_SCREEN);
  });
  // A race starts with the countdown over the held track.
  Check("run: countdown", [&] { ToRun(false, 0, 0.5); });
  // Long enough for a two-digit score.
  Check("run: endless", [&] { ToSteeredRun(true, Json(), 25); });
  Check("run: race", [&] { ToSteeredRun(false, 0, 12); });
  Check("run: pause", [&] {
    ToSteeredRun(true, Json(), 5);
    Press("Escape");
  });
  Check("run: leave question", [&] {
    ToSteeredRun(true, Json(), 5);
    Press("Escape");
    click({{"name", "_LeaveButton"}});
    ASSERT_TRUE(Run()["leaveQuestion"].get<bool>());
  });
  Check("run: revive", [&] { ToRevive(); });
  // A revive asked for while the prize screen's video is still awaited: the run's own message.
  Check("run: information", [&] {
    ToPrizeScreen();
    game.Ok({{"cmd", "ads"}, {"mode", "never"}, {"delay", 0}});
    click({{"text", "Reroll Reward"}});
    game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
    // Straight into the nearest rows' obstacles, while that video is still awaited.
    for (int i = 0; i < 600 && !Run()["reviveScreen"].get<bool>(); ++i) {
      const Json run = Run();
      const Json* row = NearestRow(run);
      const int lane = run["lane"].get<int>();
      SteerTowards(row && (*row)["free"] == lane ? (lane > 0 ? lane - 1 : lane + 1) : lane, lane, 2);
    }
    click({{"name", "_ReviveYes"}});
    ASSERT_TRUE(ActiveInHierarchy("_Info Popup"));
  });
  Check("run: video", [&] {
    ToRevive();
    game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
    click({{"name", "_ReviveYes"}});
    Seconds(0.5);
  });

  const std::string table = Table();
  std::cout << "Text size " << GetParam() << "%\n" << table;
  for (const auto& [screen, row] : cells) {
    for (const ScreenSize& size : SIZES) {
      const auto& faults = row.at(size.name);
      if (faults.empty()) continue;
      std::string listed;
      for (std::size_t i = 0; i < faults.size() && i < 8; ++i) listed += "\n  " + faults[i];
      ADD_FAILURE() << screen << " at " << size.name << ":" << listed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, ScreenLayout, ::testing::Values(100, 125, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return "Text" + std::to_string(info.param); });

}  // namespace
