// Plays the real game in a real window as a person would: an X server (Xvfb), the game started
// with its driver, mouse clicks and key presses sent into the window with xdotool, and the
// outcome read back through the driver's JSON lines.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
constexpr int ANSWER_TIMEOUT_MS = 30000;
// How long an X event sent with xdotool may take to show its effect in the game, through the
// server and the game's event queue.
constexpr auto EVENT_DEADLINE = std::chrono::seconds(10);

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0; }

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

class Child {
 public:
  // Starts a program with its standard input and output connected to this test.
  bool Start(const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
    return pid > 0;
  }
  bool WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    return write(input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  bool ReadLine(std::string& line, int timeoutMs) {
    line.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
      if (auto newline = buffered.find('\n'); newline != std::string::npos) {
        line = buffered.substr(0, newline);
        buffered.erase(0, newline + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{output, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
      char chunk[4096];
      const ssize_t n = read(output, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffered.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void Stop() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    input = output = -1;
    if (pid > 0) {
      for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
          pid = -1;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Child() { Stop(); }

  pid_t pid = -1;

 private:
  int input = -1;
  int output = -1;
  std::string buffered;
};

class PlayInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install xvfb xdotool)";
    }
    StartServer();
    ASSERT_TRUE(serverReady) << "Xvfb did not start";
    char pattern[] = "/tmp/swerve-play-XXXXXX";
    dataDir = mkdtemp(pattern);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(game.Start({SWERVE_BINARY, "--driver", "--data-dir", dataDir, "--windowed", "--size", "800x600", "--seed", "3"}));
    const json state = Ask({{"cmd", "state"}});
    ASSERT_TRUE(state.value("ok", false)) << state.dump();
    window = Shell("timeout 20 xdotool search --sync --class '^swerve$' | head -1");
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    ASSERT_FALSE(window.empty()) << "no window of class swerve on " << display;
    Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
  }

  void TearDown() override {
    if (game.pid > 0) {
      game.WriteLine(R"({"cmd":"quit"})");
      game.Stop();
    }
    if (server.pid > 0) {
      kill(server.pid, SIGTERM);
      waitpid(server.pid, nullptr, 0);
      server.pid = -1;
    }
    std::error_code ignored;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
  }

  void StartServer() {
    // A display number no other server uses.
    for (int number = 90 + getpid() % 50; number < 200; ++number) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        continue;
      }
      display = ":" + std::to_string(number);
      break;
    }
    std::string xvfb = Shell("command -v Xvfb");
    xvfb = xvfb.substr(0, xvfb.find('\n'));
    server.Start({xvfb, display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 100 && !serverReady; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      serverReady = std::filesystem::exists(socket);
    }
  }

  json Ask(const json& request) {
    EXPECT_TRUE(game.WriteLine(request.dump()));
    std::string line;
    if (!game.ReadLine(line, ANSWER_TIMEOUT_MS)) {
      ADD_FAILURE() << "no answer to " << request.dump();
      return json::object();
    }
    return json::parse(line, nullptr, false);
  }
  void Frames(int n) { Ask({{"cmd", "frames"}, {"n", n}}); }
  // Advances frames one at a time until the game shows the effect of the X events sent to it;
  // false when it has not by the deadline.
  bool FramesUntil(const std::function<bool()>& effect) {
    const auto deadline = std::chrono::steady_clock::now() + EVENT_DEADLINE;
    while (std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      if (effect()) return true;
    }
    return false;
  }

  // A left click at a position in the window, in window pixels.
  void Click(float x, float y) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(x)) + " " +
        std::to_string(static_cast<int>(y)) + " click 1");
  }
  void Key(const std::string& action, const std::string& key) { Shell("xdotool " + action + " " + key); }
  json RunState() { return Ask({{"cmd", "game"}}).value("run", json()); }
  int Lane() { return RunState().value("lane", -1); }
  // The lane a few frames after the car leaves the lane it is in: one step, never two, for one
  // click or key.
  int LaneAfterItChanges() {
    const int from = Lane();
    EXPECT_TRUE(FramesUntil([&] { return Lane() != from; })) << "the car stays in lane " << from;
    Frames(3);
    return Lane();
  }

  Child server;
  Child game;
  bool serverReady = false;
  std::string display;
  std::string dataDir;
  std::string window;
};

TEST_F(PlayInWindowTest, ClicksAndKeysPlayTheGame) {
  const json screen = Ask({{"cmd", "screen"}});
  EXPECT_EQ(screen.value("width", 0), WINDOW_WIDTH);
  EXPECT_EQ(screen.value("height", 0), WINDOW_HEIGHT);
  EXPECT_EQ(screen.value("orientation", ""), "landscapeLeft") << "a window wider than tall is held like a phone on its side";

  // The menu's Play button, clicked where the player sees it (once a frame has laid it out).
  Frames(2);
  const json found = Ask({{"cmd", "find"}, {"name", "_Play"}});
  ASSERT_TRUE(found.contains("objects") && !found["objects"].empty()) << found.dump();
  const json rect = found["objects"][0]["screenRect"];  // x, y, width, height
  ASSERT_TRUE(rect.is_array() && rect.size() == 4) << found.dump();
  const float x = rect[0].get<float>() + rect[2].get<float>() / 2;
  const float y = rect[1].get<float>() + rect[3].get<float>() / 2;
  Click(x, y);
  FramesUntil([&] { return Ask({{"cmd", "game"}}).value("scene", -1) == 1; });
  Frames(5);
  const json game = Ask({{"cmd", "game"}});
  ASSERT_EQ(game.value("scene", -1), 1) << "the click on Play did not start a run: " << game.dump();
  ASSERT_TRUE(game.contains("run")) << game.dump();
  const int lanes = game["run"].value("lanes", 5);
  const int start = lanes / 2;
  // The press and release of that click are one tap on the menu, not a second one in the run.
  EXPECT_EQ(game["run"].value("lane", -1), start);

  for (int i = 0; i < 600 && RunState().value("paused", false); i += 30) Frames(30);
  ASSERT_FALSE(RunState().value("paused", true)) << "the track stays held";

  // One click is one lane change, never two: right half steers right, left half left.
  // A late second step of one click or key shows as a wrong lane at the next one.
  Click(WINDOW_WIDTH * 0.75f, WINDOW_HEIGHT * 0.6f);
  EXPECT_EQ(LaneAfterItChanges(), start + 1);
  Click(WINDOW_WIDTH * 0.25f, WINDOW_HEIGHT * 0.6f);
  EXPECT_EQ(LaneAfterItChanges(), start);

  // Keys: a press is one lane change; holding a key is still one.
  Key("key", "Right");
  EXPECT_EQ(LaneAfterItChanges(), start + 1);
  Key("key", "a");
  EXPECT_EQ(LaneAfterItChanges(), start);
  Key("keydown", "Left");
  EXPECT_EQ(LaneAfterItChanges(), start - 1);
  Frames(20);
  Key("keyup", "Left");
  Frames(3);
  EXPECT_EQ(Lane(), start - 1);
  Key("key", "d");
  EXPECT_EQ(LaneAfterItChanges(), start);

  // Turning the window on its end turns the game like a phone.
  Shell("xdotool windowsize " + window + " 480 720");
  FramesUntil([&] { return Ask({{"cmd", "screen"}}).value("width", 0) == 480; });
  Frames(2);
  const json tall = Ask({{"cmd", "screen"}});
  EXPECT_EQ(tall.value("width", 0), 480);
  EXPECT_EQ(tall.value("height", 0), 720);
  EXPECT_EQ(tall.value("orientation", ""), "portrait");

  // What the player sees, kept for people to look at.
  std::filesystem::create_directories(SWERVE_TEST_OUTPUT_DIR);
  const std::string shot = std::string(SWERVE_TEST_OUTPUT_DIR) + "/play_in_window.png";
  EXPECT_TRUE(Ask({{"cmd", "screenshot"}, {"path", shot}}).value("ok", false));
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(PlayInWindowTest, TheDriversResizeShapesTheWindowItself) {
  // The picture the window shows must be laid out for the screen the game was told about, so a
  // tall screen asked for is a tall window: the game turns like a phone, and what it draws fills
  // the window instead of a corner of the old one.
  const auto windowSize = [&] { return Shell("xdotool getwindowgeometry --shell " + window + " | grep -E '^(WIDTH|HEIGHT)='"); };
  const auto shotSize = [&](const std::string& name) {
    std::filesystem::create_directories(SWERVE_TEST_OUTPUT_DIR);
    const std::string path = std::string(SWERVE_TEST_OUTPUT_DIR) + "/" + name;
    EXPECT_TRUE(Ask({{"cmd", "screenshot"}, {"path", path}}).value("ok", false));
    std::ifstream png(path, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);  // signature, IHDR length and type, width, height
    const auto bigEndian = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return std::to_string(bigEndian(16)) + "x" + std::to_string(bigEndian(20));
  };
  for (const auto& [w, h, orientation] : {std::tuple{480, 720, "portrait"}, std::tuple{WINDOW_WIDTH, WINDOW_HEIGHT, "landscapeLeft"}}) {
    const json answer = Ask({{"cmd", "resize"}, {"w", w}, {"h", h}});
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    EXPECT_EQ(answer.value("orientation", ""), orientation);
    EXPECT_EQ(windowSize(), "WIDTH=" + std::to_string(w) + "\nHEIGHT=" + std::to_string(h) + "\n");
    Frames(2);
    const json screen = Ask({{"cmd", "screen"}});
    EXPECT_EQ(screen.value("width", 0), w);
    EXPECT_EQ(screen.value("height", 0), h);
    EXPECT_EQ(screen.value("orientation", ""), orientation);
    EXPECT_EQ(shotSize("resized_window.png"), std::to_string(w) + "x" + std::to_string(h));
  }
}

TEST_F(PlayInWindowTest, TheKeyboardAlonePlaysTheGame) {
  auto focused = [&] {
    const json state = Ask({{"cmd", "state"}});
    return state.contains("focused") && state["focused"].is_string() ? state["focused"].get<std::string>() : std::string();
  };
  // A key held until the game shows what it does, then let go: a press the game sees whole.
  auto press = [&](const std::string& key, const std::function<bool()>& effect) {
    Key("keydown", key);
    const bool shown = FramesUntil(effect);
    Key("keyup", key);
    Frames(2);
    return shown;
  };
  Frames(2);
  const std::string play = focused();
  ASSERT_NE(play.find("_Play"), std::string::npos) << "the menu opens with Play framed: " << play;
  EXPECT_TRUE(press("Down", [&] { return focused() != play; })) << "the arrow moved the frame";
  // Up goes back to Play only if Down moved the frame one step.
  EXPECT_TRUE(press("Up", [&] { return focused() == play; })) << "the frame is on " << focused();
  ASSERT_TRUE(press("Return", [&] { return Ask({{"cmd", "game"}}).value("scene", -1) == 1; })) << "Return on Play starts a run";
  EXPECT_TRUE(press("Escape", [&] { return focused().find("_ResumeButton") != std::string::npos; }))
      << "the pause screen frames Resume, not " << focused();
  EXPECT_TRUE(press("space", [&] { return !RunState().value("pauseScreen", true); })) << "Space pressed Resume";
}

}  // namespace
