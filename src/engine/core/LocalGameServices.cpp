/*
 * Simulates a game-services client inside the game: sign-in, score reports and leaderboards kept
 * in a JSON file. Open picks the folder and loads the boards; until then a score report fails,
 * because saving needs the folder. Authenticate and ReportScore decide their outcome at once but
 * queue the callback in pending, which the next Advance empties. A report is accepted only once a
 * successful sign-in has been delivered, and it is kept and saved before its result is queued.
 * ShowLeaderboards copies boards into shownBoards for the screen, and HideLeaderboards drops both.
 */
#include "engine/core/LocalGameServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/core/InputState.h"
#include "platform/Button.h"
#include "platform/Calendar.h"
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
constexpr Vec2 BUTTON_OFFSET{16.0f, 16.0f};  // from the top left corner, where every screen has Back
constexpr float TITLE_HEIGHT = 90.0f;
// A fraction of the screen's height: on a screen 1000 units tall the anchor is at 120. The rows
// start from the same fraction, so both move together when it changes.
constexpr float TITLE_ANCHOR = 0.12f;  // the title's place down the screen
constexpr float ROWS_WIDTH = 900.0f;
constexpr float SIDE = 24.0f;
constexpr float ROWS_GAP = 12.0f;  // between the title and the rows

// The RectTransform is added here, so callers can dereference GetComponent<RectTransform>() on the
// result without a check.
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
  // One write may take only part of the data, so the loop continues from the bytes already
  // written: if 4096 of 5000 were taken, the next call asks for the remaining 904. A call
  // interrupted by a signal is repeated; another error ends the loop with written short of the
  // size.
  while (written < contents.size()) {
    const ssize_t step = ::write(fd, contents.data() + written, contents.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  // The contents have to reach the disk before the rename, or a crash could leave the final name
  // on a file whose data was not stored yet.
  const bool complete = written == contents.size() && ::fsync(fd) == 0;
  if (!complete) problem = std::strerror(errno);
  ::close(fd);
  // Both names are in the same folder, so the rename replaces the old file in one step. If it
  // fails, the old file is untouched and only the temporary one is removed below.
  if (complete && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (complete) problem = std::strerror(errno);
  ::unlink(temporary.c_str());
  return false;
}

// The builder lives in a function's static rather than in the client, so it exists from the first
// use, whenever that is, and Reset and Close leave it alone.
LocalGameServices::ScreenBuilder& ScreenBuilderSlot() {
  static LocalGameServices::ScreenBuilder builder;
  return builder;
}

// Turns one board into the form ReadScores reads back, such as {"scores": [{"score": 1200, "date":
// "2025-06-30", "newest": true}]}. The order of the list is kept, which also preserves the ranking
// of equal scores.
Json DescribeScores(const std::vector<LeaderboardScore>& scores) {
  Json list = Json::array();
  for (const LeaderboardScore& entry : scores) {
    list.push_back({{"score", entry.score}, {"date", entry.date}, {"newest", entry.newest}});
  }
  return {{"scores", list}};
}

// A board of the file: the scores as they were kept, or one best score (without a date) as
// files of earlier versions held it. Entries that are not scores are skipped.
std::vector<LeaderboardScore> ReadScores(const Json& board) {
  std::vector<LeaderboardScore> scores;
  // A bare number such as 1200 becomes a board with one undated score that is not marked newest.
  if (board.is_number_integer()) {
    scores.push_back({board.get<long long>(), "", false});
    return scores;
  }
  // The checks run from the outside in, because indexing a const JSON object by a key it lacks is
  // not allowed. A board of another shape gives an empty list.
  if (!board.is_object() || !board.contains("scores") || !board["scores"].is_array()) return scores;
  for (const Json& entry : board["scores"]) {
    // Only whole numbers count as scores; an entry with 12.5 or "12" is passed over and the rest
    // of the board is still read. A missing or mistyped date or mark keeps its default instead of
    // rejecting the entry.
    if (!entry.is_object() || !entry.contains("score") || !entry["score"].is_number_integer()) continue;
    LeaderboardScore score{entry["score"].get<long long>(), "", false};
    if (entry.contains("date") && entry["date"].is_string()) score.date = entry["date"].get<std::string>();
    if (entry.contains("newest") && entry["newest"].is_boolean()) score.newest = entry["newest"].get<bool>();
    scores.push_back(std::move(score));
  }
  // KeepScore and GetBestScore rely on the best score coming first, so the order is restored
  // whatever the file holds. The sort is stable so that equal scores stay in the order they were
  // reached.
  std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  if (scores.size() > LocalGameServices::SCORES_PER_BOARD) scores.resize(LocalGameServices::SCORES_PER_BOARD);
  return scores;
}

}  // namespace

void LocalGameServices::SetScreenBuilder(ScreenBuilder builder) { ScreenBuilderSlot() = std::move(builder); }

// The day the game takes for today (the device's local date, or the one a test set).
std::string LocalGameServices::Today() { return Calendar::Format(Calendar::Today()); }

LocalGameServices& LocalGameServices::Get() {
  static LocalGameServices client;
  return client;
}

// Close runs first because LoadBoards only adds to the map: boards of the previous folder would
// otherwise mix with the new ones. The folder is set after it, since Close clears it.
void LocalGameServices::Open(const std::string& folder) {
  Close();
  dataDir = folder;
  LoadBoards();
}

void LocalGameServices::Close() {
  Reset();
  dataDir.clear();
  boards.clear();
}

// Outcomes still waiting are dropped, so their callbacks are not called. The folder and the boards
// are left as they are; Close clears those itself.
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
  // The screen was closed before this point, so a callback that opens it now does not lose it to
  // the same key press.
  due.swap(pending);
  for (const auto& outcome : due) outcome();
}

// The outcome is fixed here, so a later SetOutcomes does not change a request already made. A
// player who is already signed in succeeds even when sign-ins are set to fail. Since authenticated
// is set only on delivery, a score reported before the next Advance is still refused.
void LocalGameServices::Authenticate(std::function<void(bool)> callback) {
  const bool success = authenticated || signInSucceeds;
  pending.push_back([this, success, callback = std::move(callback)] {
    if (success) authenticated = true;
    Log::Info(success ? "GameServices: the local player is signed in" : "GameServices: sign-in failed");
    if (callback) callback(success);
  });
}

// The board is changed and saved during this call, so GetBestScore sees the score before the
// callback arrives. A refused report, whatever the cause, still queues its callback with false.
void LocalGameServices::ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> callback) {
  bool success = false;
  if (!authenticated) {
    Log::Warning("GameServices: no player is signed in; the score for " + std::string(leaderboardId) + " was not reported");
  } else if (leaderboardId.empty()) {
    Log::Warning("GameServices: a score was reported without a leaderboard id");
  } else if (!reportSucceeds) {
    Log::Warning("GameServices: the score report to " + std::string(leaderboardId) + " failed");
  } else {
    // A full copy is taken because KeepScore changes more than one entry: it clears the old mark,
    // inserts the score and may push out the last one. Restoring the copy undoes all three.
    const auto before = boards;
    KeepScore(std::string(leaderboardId), score);
    success = SaveBoards();
    // A report that could not be saved is not kept: the boards stay as the file has them.
    if (!success) boards = before;
  }
  pending.push_back([success, callback = std::move(callback)] {
    if (callback) callback(success);
  });
}

// With 90, 70, 70, 50 on the board, a new 70 goes in front of the 50, as the fourth entry. On a
// full board a score no better than the last is inserted at the end and cut off again, which
// leaves no entry marked as newest.
void LocalGameServices::KeepScore(const std::string& leaderboardId, long long score) {
  std::vector<LeaderboardScore>& scores = boards[leaderboardId];
  for (LeaderboardScore& kept : scores) kept.newest = false;
  // After the scores it equals: the one reached first ranks first.
  const auto place = std::find_if(scores.begin(), scores.end(), [score](const LeaderboardScore& kept) { return kept.score < score; });
  scores.insert(place, LeaderboardScore{score, Today(), true});
  if (scores.size() > SCORES_PER_BOARD) scores.resize(SCORES_PER_BOARD);
}

// Relies on the boards being sorted best first. No value means that no score was kept, which
// differs from a best score of 0.
std::optional<long long> LocalGameServices::GetBestScore(std::string_view leaderboardId) const {
  const auto board = boards.find(leaderboardId);
  if (board == boards.end() || board->second.empty()) return std::nullopt;
  return board->second.front().score;
}

// Returns a copy, so the result does not change when later scores are reported. An unknown id
// gives a board with that id and no scores, and the map is not extended.
Leaderboard LocalGameServices::GetBoard(std::string_view leaderboardId) const {
  const auto board = boards.find(leaderboardId);
  return {std::string(leaderboardId), board == boards.end() ? std::vector<LeaderboardScore>() : board->second};
}

void LocalGameServices::LoadBoards() {
  if (dataDir.empty()) return;
  const std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;  // no score was ever kept
  std::ifstream file;
  // The type is checked before opening, because on some systems a folder of that name can be
  // opened as a stream and fails only when read.
  if (std::filesystem::is_regular_file(path, error)) file.open(path);
  if (!file.is_open() || !file) {
    Log::Warning("GameServices: " + std::string(FILE_NAME) + " is not a readable file; the leaderboards start empty");
    return;
  }
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  const Json stored = Json::parse(file, nullptr, false);
  if (stored.is_discarded() || !stored.is_object()) {
    Log::Warning("GameServices: " + std::string(FILE_NAME) + " is unreadable; the leaderboards start empty");
    return;
  }
  for (const auto& [id, board] : stored.items()) {
    std::vector<LeaderboardScore> scores = ReadScores(board);
    // A board without a usable score is left out, so it does not show up as an empty board among
    // all of them.
    if (!scores.empty()) boards[id] = std::move(scores);
  }
}

// The whole map is written each time, not just the changed board. ReportScore uses the result to
// decide whether to keep or take back the new score.
bool LocalGameServices::SaveBoards() {
  if (dataDir.empty()) {
    Log::Warning("GameServices: the client is not open; the leaderboards are not saved");
    return false;
  }
  Json stored = Json::object();
  for (const auto& [id, scores] : boards) stored[id] = DescribeScores(scores);
  std::string problem;
  const std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  if (WriteFileAtomically(path, stored.dump(2) + "\n", problem)) return true;
  Log::Error("GameServices: cannot save " + path + ": " + problem);
  return false;
}

// An earlier screen is removed first, so at most one is up and shownBoards starts empty. The
// boards are copied: a score reported while the screen is open does not appear until it is shown
// again.
void LocalGameServices::ShowLeaderboards(std::string_view leaderboardId) {
  HideLeaderboards();
  showingAll = leaderboardId.empty();
  if (showingAll) {
    for (const auto& [id, scores] : boards) shownBoards.push_back({id, scores});
  } else {
    shownBoards.push_back(GetBoard(leaderboardId));
  }
  SceneObject& root = SceneObject::Create(OVERLAY_NAME);
  SceneObject::DontDestroyOnLoad(root);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = OVERLAY_SORTING_ORDER;
  canvas.capturesInput = true;
  overlay = root;
  if (ScreenBuilderSlot()) {
    // The builder gets shownBoards by reference, and close clears that list. A builder that needs
    // the boards after closing has to copy them.
    ScreenBuilderSlot()(root.GetTransform(), shownBoards, showingAll, [this] { HideLeaderboards(); });
  } else {
    BuildPlainScreen(root.GetTransform(), showingAll);
  }
  // Done last so that the elements the builder has just added get the layer too.
  root.SetLayerRecursively(UI_LAYER);
}

void LocalGameServices::BuildPlainScreen(Transform& parent, bool all) {
  SceneObject& background = AddElement(parent, "_LeaderboardBackground");
  background.GetComponent<RectTransform>()->Stretch();
  background.GetComponent<RectTransform>()->coversScreen = true;
  background.AddComponent<Image>().SetColor(BACKGROUND_COLOR);

  SceneObject& title = AddElement(parent, TITLE_NAME);
  // As wide as the screen allows, under the back button on a narrow one.
  RectTransform& titleRect = *title.GetComponent<RectTransform>();
  // Place comes before the two x anchors because it is given a centred anchor, which they then
  // widen to the full screen. The width becomes the screen's less 48: 352 on a screen 400 wide,
  // while 1872 on one 1920 wide is held to 900 by the layout element.
  titleRect.Place({0.5f, TITLE_ANCHOR}, {-2 * SIDE, TITLE_HEIGHT});
  titleRect.anchorMin.x = 0.0f;
  titleRect.anchorMax.x = 1.0f;
  title.AddComponent<LayoutElement>().maxWidth = ROWS_WIDTH;
  Text& heading = AddLabel(title, all ? "Leaderboards" : "Leaderboard", TITLE_FONT_SIZE);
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
  // The area starts 79.2 + 12 = 91.2 below the anchor. Its height is therefore reduced by 91.2 and
  // another 24, which leaves a margin of 24 at the foot.
  area.sizeDelta = {-2 * SIDE, -(titleBottom + ROWS_GAP + SIDE)};
  rows.AddComponent<LayoutElement>().maxWidth = ROWS_WIDTH;
  rows.AddComponent<ScrollRect>();
  LayoutGroup& column = rows.AddComponent<LayoutGroup>();
  column.controlChildWidth = true;
  std::vector<std::string> lines;
  for (const Leaderboard& board : shownBoards) {
    for (const LeaderboardScore& entry : board.scores) lines.push_back(board.id + "   " + std::to_string(entry.score) + "   " + entry.date);
  }
  if (lines.empty()) lines.push_back("No scores yet");
  for (std::string& line : lines) {
    SceneObject& row = AddElement(rows.GetTransform(), "_LeaderboardRow");
    LayoutElement& size = row.AddComponent<LayoutElement>();
    size.preferredHeight = ROW_HEIGHT;
    size.fitText = true;
    AddLabel(row, std::move(line), ROW_FONT_SIZE);
  }

  SceneObject& close = AddElement(parent, CLOSE_BUTTON_NAME);
  close.GetComponent<RectTransform>()->Place({0.0f, 0.0f}, BUTTON_SIZE, BUTTON_OFFSET);
  close.AddComponent<Image>().SetColor(BUTTON_COLOR);
  close.AddComponent<Button>().onClick.AddListener([this] { HideLeaderboards(); });
  SceneObject& label = AddElement(close.GetTransform(), "_LeaderboardCloseLabel");
  label.GetComponent<RectTransform>()->Stretch();
  AddLabel(label, "Back", BUTTON_FONT_SIZE);
}

// Does nothing harmful when no screen is up, so Reset and ShowLeaderboards call it without asking.
// The reference is cleared at once, so GetOverlay gives nullptr straight after.
void LocalGameServices::HideLeaderboards() {
  if (SceneObject* shown = overlay.Get()) SceneObject::Destroy(*shown);
  overlay = nullptr;
  shownBoards.clear();
  showingAll = false;
}

SceneObject* LocalGameServices::GetOverlay() const { return overlay.Get(); }

}  // namespace engine
