/*
 * Converts a run record to JSON and back, and answers what the game asks of one: its best-run
 * slot, whether it beats another, the step of a replayed frame, the distance at a moment. FromJson
 * wraps the root object in a Reader and fills the record field by field through the Read helpers.
 * The order matters, as later fields are checked against earlier ones. ToJson writes the same
 * keys, so a field added on one side needs its counterpart on the other. The name tables serve
 * both directions, and nothing is kept between calls.
 */
#include "run/RunRecord.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "content/World.h"
#include "content/WorldSettings.h"
#include "platform/Calendar.h"
#include "run/DailyRun.h"
#include "run/OtherCarsManager.h"

namespace {

// EndName writes these texts and ReadOutcome looks them up, so changing one makes records already
// stored with it unreadable. The array size must match the entries: a spare slot would hold a null
// name, which Reader::Name would then compare with.
constexpr std::array<std::pair<RunRecord::End, const char*>, 5> END_NAMES{{
    {RunRecord::End::RUNNING, "running"},
    {RunRecord::End::OUT_OF_LIVES, "outOfLives"},
    {RunRecord::End::FINISHED, "finished"},
    {RunRecord::End::ENDED, "ended"},
    {RunRecord::End::ABANDONED, "abandoned"},
}};

// ActionName and ReadActions share these texts in the same way; a new Action needs its pair here
// before it can be written.
constexpr std::array<std::pair<RunRecord::Action, const char*>, 7> ACTION_NAMES{{
    {RunRecord::Action::PAUSE, "pause"},
    {RunRecord::Action::PAUSE_KEY, "pauseKey"},
    {RunRecord::Action::RESUME, "resume"},
    {RunRecord::Action::REVIVE, "revive"},
    {RunRecord::Action::LIVES, "lives"},
    {RunRecord::Action::GIVE_UP, "giveUp"},
    {RunRecord::Action::LEAVE, "leave"},
}};

// The longest frame step the driver takes, seconds.
constexpr double MAX_FRAME_STEP = 60.0;
// One place more than there are opponents, as the player's car takes a place too.
constexpr int MAX_PLACE = OtherCarsManager::OPPONENTS + 1;

// A float as the shortest decimal that reads back as the same float (1/60 is 0.016666668, not
// 0.01666666753590107), so that records stay small and still play exactly.
Json FloatNumber(float value) {
  // Infinity and NaN have no JSON number form, so their text could not go through the parse below.
  if (!std::isfinite(value)) return static_cast<double>(value);
  // Parsing the short text gives the double nearest to that decimal, which is then written just as
  // briefly.
  const double shortest = Json::parse(fmt::format("{}", value)).get<double>();
  // The short value is used only if it narrows to the very same float; otherwise the float is
  // widened exactly, at the cost of more digits.
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

Json FloatArray(const std::vector<float>& values) {
  Json array = Json::array();
  for (float value : values) array.push_back(FloatNumber(value));
  return array;
}

// Run-length pairs [seconds, frames]: a run at a fixed step is one pair.
Json StepRuns(const std::vector<float>& steps) {
  // Steps of 0.5, 0.5, 0.25 become [[0.5, 2], [0.25, 1]]. Only exactly equal neighbours are
  // joined, so ReadSteps can expand the pairs without loss.
  Json runs = Json::array();
  for (std::size_t i = 0; i < steps.size();) {
    // Counting starts one past i, so each pair covers at least one frame and the outer loop always
    // advances.
    std::size_t same = i + 1;
    while (same < steps.size() && steps[same] == steps[i]) ++same;
    runs.push_back(Json::array({FloatNumber(steps[i]), same - i}));
    i = same;
  }
  return runs;
}

// ---- Reading, each fault named by its field ---------------------------------------------------

class Reader {
 public:
  // Keeps a reference to the JSON, which must outlive the Reader. The path is empty for the root
  // and is otherwise the prefix of every field name in the messages, as in "race.finishScore".
  Reader(const Json& json, std::string path) : json(json), path(std::move(path)) {
    if (!json.is_object()) Fail("must be an object");
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw RunRecord::Invalid(path.empty() ? "a record " + what : "field '" + path + "' " + what);
  }

  std::string PathOf(const std::string& key) const { return path.empty() ? key : path + "." + key; }

  const Json& Field(const std::string& key) const {
    const auto found = json.find(key);
    if (found == json.end()) throw RunRecord::Invalid("missing field '" + PathOf(key) + "'");
    return *found;
  }
  // A null counts as absent. The contains test must come first, because a const JSON object may
  // not be indexed with a key it lacks.
  bool Has(const std::string& key) const { return json.contains(key) && !json[key].is_null(); }

  long long Integer(const std::string& key, long long min, long long max) const {
    const Json& value = Field(key);
    if (!value.is_number_integer()) throw RunRecord::Invalid("field '" + PathOf(key) + "' must be an integer");
    // An unsigned number above max becomes max + 1 so that the range check refuses it. Converted
    // directly, 18446744073709551615 would turn into -1 and pass as a lane step. For this, max
    // must stay below the largest long long.
    const long long number = value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(max)
                                 ? max + 1
                                 : value.get<long long>();
    if (number < min || number > max) {
      throw RunRecord::Invalid("field '" + PathOf(key) + "' must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return number;
  }
  // The narrowing loses nothing, since both bounds are ints and the value lies between them.
  int Int(const std::string& key, int min, int max) const { return static_cast<int>(Integer(key, min, max)); }

  float Float(const std::string& key, double min, double max) const { return FloatOf(Field(key), PathOf(key), min, max); }

  // Static and given its full path, so that array elements, which have no key, can be checked too.
  static float FloatOf(const Json& value, const std::string& where, double min, double max) {
    if (!value.is_number()) throw RunRecord::Invalid("field '" + where + "' must be a number");
    const double number = value.get<double>();
    // Written as a negated "inside the range" so that NaN, for which both comparisons are false,
    // is refused. The check is made on the double, so a number like 1e39 is turned away before the
    // cast to float.
    if (!(number >= min && number <= max)) {
      throw RunRecord::Invalid("field '" + where + "' must be a number from " + fmt::format("{}", min) + " to " + fmt::format("{}", max));
    }
    return static_cast<float>(number);
  }

  bool Bool(const std::string& key) const {
    const Json& value = Field(key);
    if (!value.is_boolean()) throw RunRecord::Invalid("field '" + PathOf(key) + "' must be true or false");
    return value.get<bool>();
  }

  std::string String(const std::string& key) const {
    const Json& value = Field(key);
    if (!value.is_string()) throw RunRecord::Invalid("field '" + PathOf(key) + "' must be a string");
    return value.get<std::string>();
  }

  const Json& Array(const std::string& key) const {
    const Json& value = Field(key);
    if (!value.is_array()) throw RunRecord::Invalid("field '" + PathOf(key) + "' must be an array");
    return value;
  }

  template <class Entry, std::size_t N>
  Entry Name(const std::string& key, const std::array<std::pair<Entry, const char*>, N>& names) const {
    const std::string name = String(key);
    for (const auto& [entry, entryName] : names) {
      if (name == entryName) return entry;
    }
    std::string choices;
    // Joins the choices for the message: commas between them and " or " before the last, as in
    // "running, outOfLives, finished, ended or abandoned".
    for (std::size_t i = 0; i < N; ++i) choices += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + names[i].second;
    throw RunRecord::Invalid("field '" + PathOf(key) + "' must be " + choices);
  }

  const Json& json;
  const std::string path;
};

RunRecord::Race ReadRace(const Reader& record) {
  const Reader race(record.Field("race"), "race");
  RunRecord::Race read;
  read.finishScore = race.Int("finishScore", 1, std::numeric_limits<int>::max());
  read.fastestOpponentSpeed = race.Float("fastestOpponentSpeed", 0.0, std::numeric_limits<float>::max());
  const Json& speeds = race.Array("opponentSpeeds");
  // Exactly one speed per opponent is required, as the position in the array is the opponent's
  // number.
  if (speeds.size() != static_cast<std::size_t>(OtherCarsManager::OPPONENTS)) {
    race.Fail("must hold opponentSpeeds for " + std::to_string(OtherCarsManager::OPPONENTS) + " opponents");
  }
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    read.opponentSpeeds.push_back(Reader::FloatOf(speeds[i], "race.opponentSpeeds[" + std::to_string(i) + "]", 0.0,
                                                  std::numeric_limits<float>::max()));
  }
  return read;
}

// A daily run's date; the run must be that day's: endless, in its world, on its seed.
std::string ReadDaily(const Reader& reader, const RunRecord& record) {
  // Relies on endless, world and seed being set in the record already; FromJson reads them first.
  const std::string date = reader.String("daily");
  const std::optional<std::chrono::year_month_day> parsed = Calendar::Parse(date);
  if (!parsed) throw RunRecord::Invalid("field 'daily' must be a date written as 2027-01-02");
  const DailyRun::Day day = DailyRun::Of(*parsed);
  if (!record.endless) throw RunRecord::Invalid("field 'endless' must be true for a daily run");
  // A record without a world is refused here as well, since an empty optional equals no id.
  if (record.world != day.worldId) {
    throw RunRecord::Invalid("field 'world' must be " + std::to_string(day.worldId) + ", the world of the daily run of " + date);
  }
  if (record.seed != day.seed) {
    throw RunRecord::Invalid("field 'seed' must be " + std::to_string(day.seed) + ", the seed of the daily run of " + date);
  }
  return date;
}

std::vector<float> ReadSteps(const Reader& record) {
  std::vector<float> steps;
  const Json& runs = record.Array("steps");
  long long frames = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string where = "steps[" + std::to_string(i) + "]";
    const Json& run = runs[i];
    // The count is tested as a signed number, so an unsigned one too large for long long turns
    // negative and is refused with those below 1.
    if (!run.is_array() || run.size() != 2 || !run[1].is_number_integer() || run[1].get<long long>() < 1) {
      throw RunRecord::Invalid("field '" + where + "' must be [seconds, frames] with at least one frame");
    }
    const float seconds = Reader::FloatOf(run[0], where + "[0]", 0.0, MAX_FRAME_STEP);
    frames += run[1].get<long long>();
    // Checked before the steps are inserted, so that a short entry such as [0.02, 10000001] is
    // refused before it claims memory for its frames.
    if (frames > RunRecord::MAX_FRAMES) {
      throw RunRecord::Invalid("field 'steps' holds more than " + std::to_string(RunRecord::MAX_FRAMES) + " frames");
    }
    steps.insert(steps.end(), static_cast<std::size_t>(run[1].get<long long>()), seconds);
  }
  return steps;
}

std::vector<RunRecord::LaneChange> ReadLaneChanges(const Reader& record, int frames, int lanes) {
  std::vector<RunRecord::LaneChange> changes;
  const Json& entries = record.Array("laneChanges");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Reader entry(entries[i], "laneChanges[" + std::to_string(i) + "]");
    RunRecord::LaneChange change;
    // Frames may repeat but never go back: replaying walks the list once, forwards, and would pass
    // over an entry that came out of order.
    const int earliest = changes.empty() ? 0 : changes.back().frame;
    // With no frames at all, frames - 1 is -1; taking the larger bound still allows frame 0, where
    // the recorder puts a lane step taken before the first update.
    change.frame = entry.Int("frame", earliest, std::max(earliest, frames - 1));
    change.distance = entry.Float("distance", 0.0, std::numeric_limits<float>::max());
    change.step = entry.Int("step", -1, 1);
    // The range from -1 to 1 lets 0 through, which is no step.
    if (change.step == 0) entry.Fail("must have a step of -1 or 1");
    change.lane = entry.Int("lane", 0, lanes - 1);
    changes.push_back(change);
  }
  return changes;
}

std::vector<RunRecord::PlayerAction> ReadActions(const Reader& record, int frames) {
  std::vector<RunRecord::PlayerAction> actions;
  const Json& entries = record.Array("actions");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Reader entry(entries[i], "actions[" + std::to_string(i) + "]");
    RunRecord::PlayerAction action;
    const int earliest = actions.empty() ? 0 : actions.back().frame;
    // One frame further than lane changes may go: in a run of 600 frames, numbered 0 to 599, an
    // action taken after the last one is recorded at 600. FramesToPlay adds the frame that plays
    // it.
    action.frame = entry.Int("frame", earliest, std::max(earliest, frames));
    action.action = entry.Name("action", ACTION_NAMES);
    // Required for this action alone; the others keep 0 and ToJson writes no lives for them.
    if (action.action == RunRecord::Action::LIVES) action.lives = entry.Int("lives", 1, std::numeric_limits<int>::max());
    actions.push_back(action);
  }
  return actions;
}

RunRecord::Outcome ReadOutcome(const Reader& record) {
  const Reader outcome(record.Field("outcome"), "outcome");
  constexpr int MAX_INT = std::numeric_limits<int>::max();
  constexpr double MAX_FLOAT = std::numeric_limits<float>::max();
  RunRecord::Outcome read;
  read.end = outcome.Name("end", END_NAMES);
  read.score = outcome.Int("score", 0, MAX_INT);
  // May be negative: the recorder stores the coins at the end less those at the start, so spending
  // during the run can outweigh what was picked up.
  read.coins = outcome.Int("coins", std::numeric_limits<int>::min(), MAX_INT);
  read.lives = outcome.Int("lives", 0, MAX_INT);
  read.place = outcome.Int("place", 0, MAX_PLACE);
  read.percentage = outcome.Float("percentage", 0.0, MAX_FLOAT);
  read.distance = outcome.Float("distance", 0.0, MAX_FLOAT);
  read.time = outcome.Float("time", 0.0, MAX_FLOAT);
  read.rows = outcome.Int("rows", 0, MAX_INT);
  read.rowsDigest = outcome.String("rowsDigest");
  read.cheated = outcome.Bool("cheated");
  return read;
}

}  // namespace

const char* RunRecord::EndName(End end) {
  for (const auto& [entry, name] : END_NAMES) {
    if (entry == end) return name;
  }
  // Reached only when an End value is missing from END_NAMES.
  throw std::logic_error("RunRecord: an end without a name");
}

const char* RunRecord::ActionName(Action action) {
  for (const auto& [entry, name] : ACTION_NAMES) {
    if (entry == action) return name;
  }
  throw std::logic_error("RunRecord: an action without a name");
}

std::string RunRecord::ModeKeyOf(std::optional<int> world, bool endless) {
  // Tests whether there is a world, not its number, so world 0 gets "world_0_race" and not
  // "main_race".
  if (!world) return endless ? "main" : "main_race";
  return "world_" + std::to_string(*world) + (endless ? "_endless" : "_race");
}

std::string RunRecord::DailyModeKey(const std::string& date) { return "daily_" + date; }

// The date goes first: a daily run also has a world and is endless, and would otherwise compete
// for that world's endless slot.
std::string RunRecord::ModeKey() const { return daily ? DailyModeKey(*daily) : ModeKeyOf(world, endless); }

bool RunRecord::CanBeBest() const {
  return !replayed && !outcome.cheated && outcome.end != End::RUNNING && outcome.end != End::ABANDONED;
}

// Compares outcomes only, so both records must be of the same mode. Every comparison is strict: a
// tie does not beat the best run, and the older record stays.
bool RunRecord::Beats(const RunRecord& best) const {
  if (endless) return outcome.score > best.outcome.score;
  const bool finished = outcome.end == End::FINISHED;
  const bool bestFinished = best.outcome.end == End::FINISHED;
  // Exactly one of the two finished, so this run is the better one just when it is the one that
  // did.
  if (finished != bestFinished) return finished;
  if (finished) return outcome.time < best.outcome.time;
  return outcome.score > best.outcome.score;
}

int RunRecord::FramesToPlay() const {
  const int frames = static_cast<int>(frameSteps.size());
  // Looking at the last action is enough, as they are in frame order. With 600 steps and a last
  // action at frame 600 the result is 601; without any steps it stays 0, as there is no step for
  // an extra frame to repeat.
  return !actions.empty() && actions.back().frame >= frames && frames > 0 ? frames + 1 : frames;
}

float RunRecord::StepOfFrame(int frameIndex) const {
  if (frameSteps.empty() || frameIndex < 0 || frameIndex >= FramesToPlay()) {
    throw std::logic_error("RunRecord: the record has no frame " + std::to_string(frameIndex));
  }
  // For 600 steps, the extra frame 600 is held to index 599.
  return frameSteps[std::min(static_cast<std::size_t>(frameIndex), frameSteps.size() - 1)];
}

float RunRecord::DistanceAt(float trackTime) const {
  if (trackTime <= 0.0f) return 0.0f;
  // From here on the time lies strictly between 0 and the end of the run.
  if (trackTime >= outcome.time) return outcome.distance;
  // The samples at 0.25, 0.5, ... seconds, with 0 at the start and the end after the last one.
  const float position = trackTime / PROGRESS_INTERVAL;
  // The number of whole intervals passed. Take samples 5 and 10, and an end distance of 12 at 0.6
  // s. At 0.3 s this is 1, and a fifth of the way from 5 to 10 gives 6. At 0.55 s it is 2, and
  // halfway from 10 to the end gives 11.
  const auto before = static_cast<std::size_t>(position);
  // Sample n sits at index n - 1, because the 0 at the start is not stored. If the samples run out
  // before the time does, the end distance is used.
  const float from = before == 0 ? 0.0f : before <= progress.size() ? progress[before - 1] : outcome.distance;
  const float fromTime = static_cast<float>(before) * PROGRESS_INTERVAL;
  const bool sampled = before < progress.size();
  const float to = sampled ? progress[before] : outcome.distance;
  const float toTime = sampled ? fromTime + PROGRESS_INTERVAL : outcome.time;
  // Keeps the division below from a span of zero or less.
  if (toTime <= fromTime) return to;
  return from + (to - from) * std::clamp((trackTime - fromTime) / (toTime - fromTime), 0.0f, 1.0f);
}

Json RunRecord::ToJson() const {
  Json json;
  json["version"] = version;
  json["seed"] = seed;
  // Written as null and not left out, because FromJson insists that the key is there.
  json["world"] = world ? Json(*world) : Json(nullptr);
  json["endless"] = endless;
  json["daily"] = daily ? Json(*daily) : Json(nullptr);
  if (race) {
    json["race"] = {{"finishScore", race->finishScore},
                    {"fastestOpponentSpeed", FloatNumber(race->fastestOpponentSpeed)},
                    {"opponentSpeeds", FloatArray(race->opponentSpeeds)}};
  } else {
    json["race"] = nullptr;
  }
  json["steps"] = StepRuns(frameSteps);
  Json changes = Json::array();
  for (const LaneChange& change : laneChanges) {
    changes.push_back({{"frame", change.frame}, {"distance", FloatNumber(change.distance)}, {"step", change.step}, {"lane", change.lane}});
  }
  json["laneChanges"] = changes;
  Json taken = Json::array();
  for (const PlayerAction& action : actions) {
    Json entry = {{"frame", action.frame}, {"action", ActionName(action.action)}};
    if (action.action == Action::LIVES) entry["lives"] = action.lives;
    taken.push_back(entry);
  }
  json["actions"] = taken;
  json["progress"] = FloatArray(progress);
  json["outcome"] = {{"end", EndName(outcome.end)},
                     {"score", outcome.score},
                     {"coins", outcome.coins},
                     {"lives", outcome.lives},
                     {"place", outcome.place},
                     {"percentage", FloatNumber(outcome.percentage)},
                     {"distance", FloatNumber(outcome.distance)},
                     {"time", FloatNumber(outcome.time)},
                     {"rows", outcome.rows},
                     {"rowsDigest", outcome.rowsDigest},
                     {"cheated", outcome.cheated}};
  json["replayed"] = replayed;
  return json;
}

// Throws at the first fault, so a caller never gets a partly filled record.
RunRecord RunRecord::FromJson(const Json& json) {
  const Reader reader(json, "");
  RunRecord record;
  // Any int is accepted here, so that a record of another version gets the message about versions
  // below, before its other fields are judged by rules it may not follow.
  record.version = reader.Int("version", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (record.version != REPLAY_VERSION) {
    throw Invalid("the record was made for replay version " + std::to_string(record.version) + "; this build plays version " +
                  std::to_string(REPLAY_VERSION));
  }
  record.seed = static_cast<unsigned>(reader.Integer("seed", 0, std::numeric_limits<std::uint32_t>::max()));
  if (reader.Has("world")) {
    const int id = reader.Int("world", 0, World::WORLDS_COUNT - 1);
    if (!World::IsWorldId(id)) throw Invalid("field 'world' names no world");
    record.world = id;
  } else {
    // Has is false for a null and for a missing key alike. Field throws for the missing one, so
    // only an explicit null means the main game.
    reader.Field("world");
  }
  record.endless = reader.Bool("endless");
  // Absent in the records made before there was a daily run.
  if (reader.Has("daily")) record.daily = ReadDaily(reader, record);
  // Required for a race; in an endless record the field is not looked at.
  if (!record.endless) record.race = ReadRace(reader);
  record.frameSteps = ReadSteps(reader);
  // The steps must be read before this: their number bounds the frames of the lane changes and
  // actions.
  const int frames = static_cast<int>(record.frameSteps.size());
  // The lane limit depends on the world, whose id has passed IsWorldId above.
  const int lanes = record.world ? World::GetWorld(*record.world).worldSettings->lanes : WorldSettings::ROAD_DEFAULT_LANES;
  record.laneChanges = ReadLaneChanges(reader, frames, lanes);
  record.actions = ReadActions(reader, frames);
  const Json& progress = reader.Array("progress");
  for (std::size_t i = 0; i < progress.size(); ++i) {
    record.progress.push_back(Reader::FloatOf(progress[i], "progress[" + std::to_string(i) + "]", 0.0, std::numeric_limits<float>::max()));
  }
  record.outcome = ReadOutcome(reader);
  // Optional: absent or null means false. Has must be asked first, as Bool throws for a missing
  // field.
  record.replayed = reader.Has("replayed") && reader.Bool("replayed");
  return record;
}
