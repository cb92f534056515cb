#pragma once
// The search behind a hint from the board as it stands: the exact solver run on a copy of the
// board. A board answered within a small budget of states (most are; about a millisecond) is
// answered in place at once; a bigger one is searched on a helper thread where the build has
// threads, so a frame never waits for it, and in place where it has none (the hardest shipped
// board takes about 22,000 states, a few milliseconds). The answer is collected by polling, at
// most once per search; a search started or cancelled later drops the answer of the one before.
#include <cstdint>
#include <memory>
#include <optional>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelSolver.h"

class HintSearch {
 public:
  static constexpr std::uint64_t kInPlaceStates = 4096;

  HintSearch() = default;
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  // Starts solving `board` (its cars where they stand now; stored steps are ignored).
  void Start(CarDataList board);
  // Drops the search under way, if any: its answer is never collected.
  void Cancel();
  // A search was started and its answer not collected yet.
  bool Busy() const { return static_cast<bool>(job_); }
  // The answer once the search is done, once; none while it runs or with no search.
  std::optional<SolveResult> Take();

 private:
  struct Job;
  std::shared_ptr<Job> job_;
};
