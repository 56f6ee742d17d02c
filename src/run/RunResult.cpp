/*
 * Keeps an endless run's outcome in three separate copies, so the score report and the result
 * screen can each take theirs once, in either order, while GetLast still finds its own.
 */
#include "run/RunResult.h"

#include "content/World.h"
#include "platform/StaticState.h"
#include "run/HiscoreManager.h"

namespace {
std::optional<RunResult> unreported;
std::optional<RunResult> unshown;
std::optional<RunResult> last;
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, [] {
  unreported.reset();
  unshown.reset();
  last.reset();
});

std::optional<RunResult> Take(std::optional<RunResult>& slot) {
  std::optional<RunResult> taken = slot;
  slot.reset();
  return taken;
}
}  // namespace

bool RunResult::IsNewBest() const { return !usedCheat && HiscoreManager::BeatsHiscore(score, bestBefore); }

// With a cheat, a score of 900 against 500 before still gives 500.
int RunResult::GetBest() const { return IsNewBest() ? score : bestBefore; }

int RunResult::GetStars() const { return world ? world->GetStarsForScore(score) : -1; }

// Overwrites an outcome not yet taken, so takers get just the newest run.
void RunResult::Record(const RunResult& result) {
  unreported = result;
  unshown = result;
  last = result;
}

std::optional<RunResult> RunResult::TakeUnreported() { return Take(unreported); }

std::optional<RunResult> RunResult::TakeUnshown() { return Take(unshown); }

// Points into the slot itself: the next Record changes what the caller sees, and a reset leaves
// the pointer dangling.
const RunResult* RunResult::GetLast() { return last ? &*last : nullptr; }
