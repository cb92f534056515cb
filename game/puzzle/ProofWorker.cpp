/*
 * Solves boards one at a time, with a single slot for the waiting board and one for the answer.
 * Request fills the first slot and raises asked_, Run empties it and solves the board, and Poll
 * hands the answer out only while answered_ equals asked_, so an overtaken answer is never given.
 */
#include "game/puzzle/ProofWorker.h"

#include "engine/core/Compat.h"

ProofWorker::ProofWorker() {
  if constexpr (eng::kThreads) thread_ = std::thread([this] { Run(); });
}

ProofWorker::~ProofWorker() {
  {
    // Set under the lock, or Run could test it, miss the notify and sleep on while join waits.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::uint64_t ProofWorker::Request(const CarDataList& board) {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    pending_ = board;
    id = ++asked_;
    answer_.reset();
  }
  wake_.notify_all();
  return id;
}

std::optional<BoardProof> ProofWorker::Poll() {
  if constexpr (!eng::kThreads) {
    if (pending_) {
      const CarDataList board = std::move(*pending_);
      pending_.reset();
      answer_ = BoardProof::Prove(board);
      answered_ = asked_;
    }
  }
  std::unique_lock lock(mutex_);
  if (waitForAnswers_ && asked_ != answered_)
    answered_cv_.wait(lock, [this] { return stop_ || answered_ == asked_; });
  if (!answer_ || answered_ != asked_) return std::nullopt;
  std::optional<BoardProof> out = std::move(answer_);
  answer_.reset();
  return out;
}

bool ProofWorker::Busy() const {
  std::lock_guard lock(mutex_);
  return asked_ != answered_;
}

void ProofWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
    if (stop_) return;
    const CarDataList board = std::move(*pending_);
    pending_.reset();
    working_ = asked_;
    lock.unlock();
    // Solved with the lock released, so Request and Busy need not wait for the solver.
    BoardProof proof = BoardProof::Prove(board);
    lock.lock();
    // A newer board asked for meanwhile makes this answer stale.
    if (working_ == asked_) {
      answer_ = std::move(proof);
      answered_ = working_;
    }
    working_ = 0;
    answered_cv_.notify_all();
  }
}
