#include "engine/core/LocalGameServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/core/InputState.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Json.h"
#include "platform/LayoutGroup.h"
#include "platform/LayoutElement.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"

namespace engine {

namespace {

constexpr Color BACKGROUND_COLOR{0.06f, 0.08f, 0.12f, 1.0f};
constexpr Color BUTTON_COLOR{0.25f, 0.25f, 0.3f, 1.0f};
constexpr float TITLE_FONT_SIZE = 56.0f;
constexpr float ROW_FONT_SIZE = 36.0f;
constexpr float ROW_HEIGHT = 52.0f;
constexpr float BUTTON_FONT_SIZE = 32.0f;
constexpr Vec2 BUTTON_SIZE{200.0f, 84.0f};    // a fingertip tall on a phone
constexpr Vec2 BUTTON_OFFSET{-16.0f, 16.0f};  // from the top right corner
constexpr float TITLE_HEIGHT = 90.0f;
constexpr float TITLE_ANCHOR = 0.12f;  // the title's place down the screen
constexpr float ROWS_WIDTH = 900.0f;
constexpr float SIDE = 24.0f;
constexpr float ROWS_GAP = 12.0f;  // between the title and the rows

SceneObject& AddElement(Transform& parent, std::string name) {
  SceneObject& element = SceneObject::Create(std::move(name), &parent);
  element.AddComponent<RectTransform>();
  return element;
}

Text& AddLabel(SceneObject& element, std::string text, float fontSize) {
  Text& label = element.AddComponent<Text>();
  label.SetText(std::move(text));
  label.fontSize = fontSize;
  return label;
}

// Writes the whole file next to its place and renames it over the old one, so that a crash
// leaves either the old leaderboards or the new ones, never half a file.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& problem) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t step = ::write(fd, contents.data() + written, contents.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const bool complete = written == contents.size() && ::fsync(fd) == 0;
  if (!complete) problem = std::strerror(errno);
  ::close(fd);
  if (complete && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (complete) problem = std::strerror(errno);
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace

LocalGameServices& LocalGameServices::Get() {
  static LocalGameServices client;
  return client;
}

void LocalGameServices::Open(const std::string& folder) {
  Close();
  dataDir = folder;
  LoadBoards();
}

void LocalGameServices::Close() {
  Reset();
  dataDir.clear();
  bestScores.clear();
}

void LocalGameServices::Reset() {
  HideLeaderboards();
  activated = false;
  authenticated = false;
  signInSucceeds = true;
  reportSucceeds = true;
  pending.clear();
}

void LocalGameServices::SetOutcomes(bool signIn, bool report) {
  signInSucceeds = signIn;
  reportSucceeds = report;
}

void LocalGameServices::Advance(double /*realDeltaSeconds*/) {
  // The back key closes the leaderboard screen, as a client's own screen does; the game behind it
  // does not see the key, since the screen takes all input.
  const InputState& input = InputState::Get();
  if (overlay.Get() && (input.GetKeyDown(KeyCode::ESCAPE) || input.GetKeyDown(KeyCode::BACKSPACE))) HideLeaderboards();
  // Swapped out first: a callback may start another request, answered on the next call.
  std::vector<std::function<void()>> due;
  due.swap(pending);
  for (const auto& outcome : due) outcome();
}

void LocalGameServices::Authenticate(std::function<void(bool)> callback) {
  const bool success = authenticated || signInSucceeds;
  pending.push_back([this, success, callback = std::move(callback)] {
    if (success) authenticated = true;
    Log::Info(success ? "GameServices: the local player is signed in" : "GameServices: sign-in failed");
    if (callback) callback(success);
  });
}

void LocalGameServices::ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> callback) {
  bool success = false;
  if (!authenticated) {
    Log::Warning("GameServices: no player is signed in; the score for " + std::string(leaderboardId) + " was not reported");
  } else if (leaderboardId.empty()) {
    Log::Warning("GameServices: a score was reported without a leaderboard id");
  } else if (!reportSucceeds) {
    Log::Warning("GameServices: the score report to " + std::string(leaderboardId) + " failed");
  } else {
    success = true;
    auto best = bestScores.find(leaderboardId);
    if (best == bestScores.end()) {
      bestScores.emplace(std::string(leaderboardId), score);
      success = SaveBoards();
    } else if (score > best->second) {
      best->second = score;
      success = SaveBoards();
    }
  }
  pending.push_back([success, callback = std::move(callback)] {
    if (callback) callback(success);
  });
}

std::optional<long long> LocalGameServices::GetBestScore(std::string_view leaderboardId) const {
  const auto best = bestScores.find(leaderboardId);
  if (best == bestScores.end()) return std::nullopt;
  return best->second;
}

void LocalGameServices::LoadBoards() {
  if (dataDir.empty()) return;
  const std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;  // no score was ever kept
  std::ifstream file;
  if (std::filesystem::is_regular_file(path, error)) file.open(path);
  if (!file.is_open() || !file) {
    Log::Warning("GameServices: " + std::string(FILE_NAME) + " is not a readable file; the leaderboards start empty");
    return;
  }
  const Json boards = Json::parse(file, nullptr, false);
  if (boards.is_discarded() || !boards.is_object()) {
    Log::Warning("GameServices: " + std::string(FILE_NAME) + " is unreadable; the leaderboards start empty");
    return;
  }
  for (const auto& [id, score] : boards.items()) {
    if (score.is_number_integer()) bestScores[id] = score.get<long long>();
  }
}

bool LocalGameServices::SaveBoards() {
  if (dataDir.empty()) {
    Log::Warning("GameServices: the client is not open; the leaderboards are not saved");
    return false;
  }
  const Json boards(bestScores);
  std::string problem;
  const std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  if (WriteFileAtomically(path, boards.dump(2) + "\n", problem)) return true;
  Log::Error("GameServices: cannot save " + path + ": " + problem);
  return false;
}

std::vector<std::string> LocalGameServices::DescribeBoards(std::string_view leaderboardId) const {
  std::vector<std::string> rows;
  for (const auto& [id, score] : bestScores) {
    if (leaderboardId.empty() || id == leaderboardId) rows.push_back(id + "   " + std::to_string(score));
  }
  if (rows.empty()) rows.push_back(leaderboardId.empty() ? "No scores yet" : std::string(leaderboardId) + "   no score yet");
  return rows;
}

void LocalGameServices::ShowLeaderboards(std::string_view leaderboardId) {
  HideLeaderboards();
  SceneObject& root = SceneObject::Create(OVERLAY_NAME);
  SceneObject::DontDestroyOnLoad(root);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = OVERLAY_SORTING_ORDER;
  canvas.capturesInput = true;
  Transform& parent = root.GetTransform();

  SceneObject& background = AddElement(parent, "_LeaderboardBackground");
  background.GetComponent<RectTransform>()->Stretch();
  background.GetComponent<RectTransform>()->coversScreen = true;
  background.AddComponent<Image>().SetColor(BACKGROUND_COLOR);

  SceneObject& title = AddElement(parent, TITLE_NAME);
  // As wide as the screen allows, clear of the close button on a narrow one.
  RectTransform& titleRect = *title.GetComponent<RectTransform>();
  titleRect.Place({0.5f, TITLE_ANCHOR}, {-2 * SIDE, TITLE_HEIGHT});
  titleRect.anchorMin.x = 0.0f;
  titleRect.anchorMax.x = 1.0f;
  title.AddComponent<LayoutElement>().maxWidth = ROWS_WIDTH;
  Text& heading = AddLabel(title, leaderboardId.empty() ? "Leaderboards" : "Leaderboard", TITLE_FONT_SIZE);
  heading.bold = true;
  heading.bestFit = true;
  heading.wrap = false;

  // The rows under the title to the foot of the screen, scrolling when there are more.
  SceneObject& rows = AddElement(parent, ROWS_NAME);
  RectTransform& area = *rows.GetComponent<RectTransform>();
  area.anchorMin = {0.0f, TITLE_ANCHOR};
  area.anchorMax = {1.0f, 1.0f};
  area.pivot = {0.5f, 0.0f};
  // The title hangs from its anchor by its pivot: it ends this far below it.
  const float titleBottom = TITLE_HEIGHT * (1.0f - TITLE_ANCHOR);
  area.anchoredPosition = {0.0f, titleBottom + ROWS_GAP};
  area.sizeDelta = {-2 * SIDE, -(titleBottom + ROWS_GAP + SIDE)};
  rows.AddComponent<LayoutElement>().maxWidth = ROWS_WIDTH;
  rows.AddComponent<ScrollRect>();
  LayoutGroup& column = rows.AddComponent<LayoutGroup>();
  column.controlChildWidth = true;
  for (std::string& line : DescribeBoards(leaderboardId)) {
    SceneObject& row = AddElement(rows.GetTransform(), "_LeaderboardRow");
    LayoutElement& size = row.AddComponent<LayoutElement>();
    size.preferredHeight = ROW_HEIGHT;
    size.fitText = true;
    AddLabel(row, std::move(line), ROW_FONT_SIZE);
  }

  SceneObject& close = AddElement(parent, CLOSE_BUTTON_NAME);
  close.GetComponent<RectTransform>()->Place({1.0f, 0.0f}, BUTTON_SIZE, BUTTON_OFFSET);
  close.AddComponent<Image>().SetColor(BUTTON_COLOR);
  close.AddComponent<Button>().onClick.AddListener([this] { HideLeaderboards(); });
  SceneObject& label = AddElement(close.GetTransform(), "_LeaderboardCloseLabel");
  label.GetComponent<RectTransform>()->Stretch();
  AddLabel(label, "Close", BUTTON_FONT_SIZE);

  root.SetLayerRecursively(UI_LAYER);
  overlay = root;
}

void LocalGameServices::HideLeaderboards() {
  if (SceneObject* shown = overlay.Get()) SceneObject::Destroy(*shown);
  overlay = nullptr;
}

SceneObject* LocalGameServices::GetOverlay() const { return overlay.Get(); }

}  // namespace engine
