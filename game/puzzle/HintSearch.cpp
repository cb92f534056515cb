#include "game/puzzle/HintSearch.h"

#include <atomic>
#include <thread>
#include <utility>

#include "engine/core/Compat.h"

struct HintSearch::Job {
  CarDataList board;
  SolveResult result;
  std::atomic<bool> done{false};
};

void HintSearch::Start(CarDataList board) {
  auto job = std::make_shared<Job>();
  job->board = std::move(board);
  job_ = job;
  if constexpr (eng::kThreads) {
    // Most boards are answered within a small budget of states, well inside a frame: here and now.
    SolveOptions quick;
    quick.maxStates = kInPlaceStates;
    SolveResult r = LevelSolver::Solve(job->board, quick);
    if (r.solved() || r.states < kInPlaceStates) {  // solved, unsolvable or not a board: final
      job->result = std::move(r);
      job->done.store(true, std::memory_order_release);
      return;
    }
    // The thread owns its share of the job: a search dropped before it ends finishes on its own
    // and touches nothing else.
    std::thread([job] {
      job->result = LevelSolver::Solve(job->board);
      job->done.store(true, std::memory_order_release);
    }).detach();
  } else {
    job->result = LevelSolver::Solve(job->board);
    job->done.store(true, std::memory_order_release);
  }
}

void HintSearch::Cancel() { job_.reset(); }

std::optional<SolveResult> HintSearch::Take() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
  std::optional<SolveResult> out = std::move(job_->result);
  job_.reset();
  return out;
}
