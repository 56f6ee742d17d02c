#include "run/RunRecorder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/World.h"
#include "helpers/SceneInstance.h"
#include "helpers/TransformWrapper.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "run/BestRuns.h"
#include "run/CheckpointHandler.h"
#include "run/DailyRun.h"
#include "run/OtherCarsManager.h"
#include "run/RecordedRace.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObjectSpawner.h"
#include "track/TrackRace.h"
#include "track/Wave.h"

RunRecorder* RunRecorder::INSTANCE = nullptr;

namespace {

std::shared_ptr<const RunRecord> lastRecord;
std::shared_ptr<const RunRecord> requestedReplay;
int requestedReplayFrames = -1;
std::optional<unsigned> requestedSeed;
// How deep the actions in progress nest: only the outermost is the player's.
int actionDepth = 0;

// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] {
  lastRecord = nullptr;
  requestedReplay = nullptr;
  requestedReplayFrames = -1;
  requestedSeed.reset();
  actionDepth = 0;
});

// FNV-1a, 64 bits: a digest that changes with any lane or object of any row.
constexpr std::uint64_t DIGEST_START = 14695981039346656037ull;
constexpr std::uint64_t DIGEST_PRIME = 1099511628211ull;

// Ten minutes at 60 frames a second.
constexpr std::size_t RESERVED_FRAMES = 36000;

std::uint64_t Digest(std::uint64_t digest, std::string_view text) {
  for (const char c : text) {
    digest ^= static_cast<unsigned char>(c);
    digest *= DIGEST_PRIME;
  }
  return digest;
}

// A row as it was spawned: its index, its free lane, and each object's lane and kind. Written
// into a buffer on the stack (a row of the widest track fits), as a row is noted in a frame.
void WriteRowText(const Wave& wave, fmt::memory_buffer& text) {
  fmt::format_to(std::back_inserter(text), "{}:{}", wave.GetWaveIndex(), wave.currentFreePathIndex);
  for (const RoadObject& object : wave.GetWaveObjects()) {
    const ObjectCollisionHandler* handler = object.GetTransformWrapper()->GetObjectCollisionHandler();
    fmt::format_to(std::back_inserter(text), ",{}/{}", object.originalColumnIndex, handler ? static_cast<int>(handler->type) : -1);
  }
  text.push_back(';');
}

}  // namespace

const std::shared_ptr<const RunRecord>& RunRecorder::GetLastRecord() { return lastRecord; }

void RunRecorder::RequestReplay(std::shared_ptr<const RunRecord> record, int frames) {
  if (!record) throw std::logic_error("RunRecorder: a replay needs a record");
  requestedReplay = std::move(record);
  requestedReplayFrames = frames;
}

void RunRecorder::RequestSeed(unsigned seed) { requestedSeed = seed; }

RunRecorder::ActionScope::ActionScope(RunRecord::Action action, int lives) {
  if (actionDepth++ == 0 && INSTANCE) INSTANCE->RecordAction(action, lives);
}

RunRecorder::ActionScope::~ActionScope() { --actionDepth; }

RunRecorder::RunRecorder() : record(std::make_shared<RunRecord>()) {}

RunRecorder::~RunRecorder() = default;

bool RunRecorder::IsReplaying() const { return replay && frame < replayFrames; }

bool RunRecorder::ReplaysNextFrame() const { return replay && frame + 1 < replayFrames; }

// ---- The start of the run --------------------------------------------------------------------

void RunRecorder::Awake() {
  SceneInstance<RunRecorder>::Publish(this);
  replay = std::move(requestedReplay);
  requestedReplay = nullptr;
  record->world = Global::world ? std::optional<int>(Global::world->id) : std::nullopt;
  record->endless = Global::endlessGame;
  if (const std::optional<DailyRun::Day>& day = DailyRun::GetPlayed()) record->daily = day->dateText;
  if (replay) {
    if (replay->world != record->world || replay->endless != record->endless) {
      throw std::logic_error("RunRecorder: the run scene was loaded for " + record->ModeKey() + ", the record is of " + replay->ModeKey());
    }
    const int playable = replay->FramesToPlay();
    replayFrames = requestedReplayFrames < 0 ? playable : std::min(requestedReplayFrames, playable);
    record->replayed = true;
    trackGameBefore = TrackRace::previousGameWasTrackGame;
  }
  ChooseSeed();
  NoteRace();
  coinsAtStart = CoinsManager::GetCoins();
  // Room for the steps and distances of a long run, so that the record grows in no frame of it.
  record->frameSteps.reserve(RESERVED_FRAMES);
  record->progress.reserve(static_cast<std::size_t>(RESERVED_FRAMES / 60.0f / RunRecord::PROGRESS_INTERVAL) + 1);
}

void RunRecorder::ChooseSeed() {
  if (replay) {
    record->seed = replay->seed;
  } else if (requestedSeed) {
    record->seed = *requestedSeed;
  } else {
    // Drawn from the game's generator, so that a game started with --seed plays the same runs.
    record->seed = static_cast<unsigned>(Random::Range(0, std::numeric_limits<int>::max()));
  }
  requestedSeed.reset();
  Random::InitState(record->seed);
}

void RunRecorder::NoteRace() {
  if (record->endless) return;
  if (replay) {
    if (!replay->race) throw std::logic_error("RunRecorder: the record of a race holds no race");
    record->race = replay->race;
    recordedRace = std::make_unique<RecordedRace>(*replay->race);
    recordedRace->Publish();
    return;
  }
  const TrackRace* race = TrackRace::Get();
  if (!race) return;
  try {
    RunRecord::Race noted;
    noted.finishScore = race->GetRaceFinishScore();
    noted.fastestOpponentSpeed = race->GetFastestOpponentSpeedForRaceRewards();
    for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) noted.opponentSpeeds.push_back(race->GetOpponentSpeedForRaceRewards(i));
    record->race = noted;
  } catch (const std::logic_error&) {
    // No race was prepared: the track refuses to start and says why; this run has nothing to play.
  }
}

void RunRecorder::Start() { frame = -1; }

void RunRecorder::OnDestroy() {
  if (!finished) Finish(RunRecord::End::ABANDONED);
  if (recordedRace) recordedRace->Withdraw();
  // A replayed race gives no reward: the menus owe no summary for it.
  if (record->replayed) TrackRace::previousGameWasTrackGame = trackGameBefore;
  SceneInstance<RunRecorder>::Withdraw(this);
}

// ---- Each frame -----------------------------------------------------------------------------

void RunRecorder::Update() {
  // What the player did before this frame's updates (a click, a video's end) comes first, as it did.
  if (replay && frame + 1 < replayFrames) PlayActionsOfFrame();
  ++frame;
  record->frameSteps.push_back(Time::UnscaledDeltaTime());
  AdvanceTrackTime();
  lastDeltaTime = Time::DeltaTime();
  NoteNewRows();
  if (replay && frame >= replayFrames) {
    // The record is over: the player has the run from here.
    replay = nullptr;
  }
}

void RunRecorder::PlayActionsOfFrame() {
  const int next = frame + 1;
  while (nextReplayedAction < replay->actions.size() && replay->actions[nextReplayedAction].frame <= next) {
    const RunRecord::PlayerAction& action = replay->actions[nextReplayedAction++];
    if (action.frame == next && action.action != RunRecord::Action::PAUSE_KEY) PlayAction(action);
  }
}

void RunRecorder::PlayAction(const RunRecord::PlayerAction& action) {
  CheckpointHandler* rules = CheckpointHandler::Get();
  if (!rules) return;
  const ActionScope scope(action.action, action.lives);
  switch (action.action) {
    case RunRecord::Action::PAUSE:
      rules->CheckForcePauseScreen();
      break;
    case RunRecord::Action::RESUME:
      rules->CheckRemovePauseScreen();
      break;
    case RunRecord::Action::REVIVE:
      rules->RemoveReviveScreen();
      break;
    case RunRecord::Action::LIVES:
      rules->SetLives(action.lives);
      break;
    case RunRecord::Action::GIVE_UP:
      rules->EndRun();
      break;
    case RunRecord::Action::LEAVE:
      rules->LeaveRun();
      break;
    case RunRecord::Action::PAUSE_KEY:
      break;
  }
}

std::vector<int> RunRecorder::TakeLaneSteps() {
  std::vector<int> steps;
  if (!IsReplaying()) return steps;
  const std::vector<RunRecord::LaneChange>& changes = replay->laneChanges;
  while (nextReplayedLaneChange < changes.size() && changes[nextReplayedLaneChange].frame <= frame) {
    const RunRecord::LaneChange& change = changes[nextReplayedLaneChange++];
    if (change.frame == frame) steps.push_back(change.step);
  }
  return steps;
}

bool RunRecorder::TakePauseKey() {
  if (!IsReplaying()) return false;
  const std::vector<RunRecord::PlayerAction>& actions = replay->actions;
  while (nextReplayedPauseKey < actions.size() && actions[nextReplayedPauseKey].frame <= frame) {
    const RunRecord::PlayerAction& action = actions[nextReplayedPauseKey++];
    if (action.frame == frame && action.action == RunRecord::Action::PAUSE_KEY) return true;
  }
  return false;
}

void RunRecorder::AdvanceTrackTime() {
  const ObjectSpawner* spawner = ObjectSpawner::Get();
  if (!spawner) return;
  const float distance = spawner->GetDistanceTravelled();
  // The track moved in the frame before, by the step that frame had.
  if (distance <= trackedDistance) return;
  const float fromTime = trackTime;
  const float fromDistance = trackedDistance;
  trackTime += lastDeltaTime;
  trackedDistance = distance;
  std::vector<float>& progress = record->progress;
  for (float at = static_cast<float>(progress.size() + 1) * RunRecord::PROGRESS_INTERVAL; at <= trackTime;
       at = static_cast<float>(progress.size() + 1) * RunRecord::PROGRESS_INTERVAL) {
    const float share = trackTime > fromTime ? (at - fromTime) / (trackTime - fromTime) : 1.0f;
    progress.push_back(fromDistance + (distance - fromDistance) * share);
  }
}

void RunRecorder::NoteNewRows() {
  const ObjectSpawner* spawner = ObjectSpawner::Get();
  if (!spawner) return;
  std::array<const Wave*, ObjectSpawner::ROAD_ROWS> rows{};
  const auto fresh = rows.begin();
  auto freshEnd = fresh;
  for (int slot = 0; slot < spawner->GetWavesOnScreen(); ++slot) {
    const Wave& wave = spawner->GetWave(slot);
    if (!wave.IsMarkedAsDestroyed() && wave.GetWaveIndex() >= nextRowIndex) *freshEnd++ = &wave;
  }
  std::sort(fresh, freshEnd, [](const Wave* a, const Wave* b) { return a->GetWaveIndex() < b->GetWaveIndex(); });
  for (auto at = fresh; at != freshEnd; ++at) {
    const Wave* wave = *at;
    fmt::memory_buffer text;
    WriteRowText(*wave, text);
    rowsDigest = Digest(rowsDigest == 0 ? DIGEST_START : rowsDigest, std::string_view(text.data(), text.size()));
    nextRowIndex = wave->GetWaveIndex() + 1;
    ++record->outcome.rows;
  }
}

// ---- The player's part ----------------------------------------------------------------------

void RunRecorder::RecordLaneChange(int step, int lane, float distance) {
  if (finished) return;
  record->laneChanges.push_back(RunRecord::LaneChange{std::max(frame, 0), distance, step, lane});
}

void RunRecorder::RecordAction(RunRecord::Action action, int lives) {
  if (finished) return;
  // A pause key is read during the frame's updates; anything else came before the next frame's.
  const int at = action == RunRecord::Action::PAUSE_KEY ? std::max(frame, 0) : frame + 1;
  record->actions.push_back(RunRecord::PlayerAction{at, action, lives});
}

// ---- The end --------------------------------------------------------------------------------

void RunRecorder::OnRunEnded() {
  if (finished) return;
  const CheckpointHandler* rules = CheckpointHandler::Get();
  RunRecord::End end = RunRecord::End::ENDED;
  if (rules && record->endless && rules->GetLives() <= 0) end = RunRecord::End::OUT_OF_LIVES;
  if (rules && !record->endless && record->race && rules->GetScore() >= record->race->finishScore) end = RunRecord::End::FINISHED;
  Finish(end);
  if (lastRecord->CanBeBest()) BestRuns::Offer(*lastRecord);
}

void RunRecorder::Finish(RunRecord::End end) {
  finished = true;
  AdvanceTrackTime();
  NoteNewRows();
  RunRecord::Outcome& outcome = record->outcome;
  outcome.end = end;
  const CheckpointHandler* rules = CheckpointHandler::Get();
  if (rules) {
    outcome.score = rules->GetScore();
    outcome.lives = rules->GetLives();
  }
  // The race may be gone already when the whole game closes during a run.
  if (const TrackRace* race = TrackRace::Get(); race && !record->endless) {
    outcome.place = race->FinishingPosition;
    if (rules) outcome.percentage = rules->GetPercentageOfTrack();
  }
  outcome.coins = CoinsManager::GetCoins() - coinsAtStart;
  outcome.distance = trackedDistance;
  outcome.time = trackTime;
  outcome.rowsDigest = fmt::format("{:016x}", rowsDigest);
  outcome.cheated = Global::usedCheat;
  lastRecord = std::make_shared<const RunRecord>(*record);
}
