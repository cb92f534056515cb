#pragma once
// Proves the editor's board away from the frame: the latest board asked for is solved on a helper
// thread and its answer picked up by Poll on a later frame; a board asked for while another is being
// solved replaces it (only the newest answer is given). Without threads (the browser build) Poll
// solves the newest board in place, once per request, which the solver does in milliseconds.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "game/puzzle/model/BoardProof.h"

class ProofWorker {
 public:
  ProofWorker();
  ~ProofWorker();
  ProofWorker(const ProofWorker&) = delete;
  ProofWorker& operator=(const ProofWorker&) = delete;

  // Asks for the proof of `board`; returns the request's number.
  std::uint64_t Request(const CarDataList& board);
  // The answer to the newest request once it is ready (once); none before that.
  std::optional<BoardProof> Poll();
  bool Busy() const;

  // A headless run (tests, screenshots) waits in Poll for the newest answer, so that a script sees
  // the same answer on the same frame on every run, however busy the machine is. Off by default.
  static void SetWaitForAnswers(bool wait) { waitForAnswers_ = wait; }
  static bool WaitsForAnswers() { return waitForAnswers_; }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable answered_cv_;
  static inline bool waitForAnswers_ = false;
  std::optional<CarDataList> pending_;
  std::optional<BoardProof> answer_;
  std::uint64_t asked_ = 0;     // the newest request
  std::uint64_t answered_ = 0;  // the request answer_ belongs to
  std::uint64_t working_ = 0;   // the request being solved
  bool stop_ = false;
  std::thread thread_;
};
