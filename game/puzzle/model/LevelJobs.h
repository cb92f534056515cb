#pragma once
// Runs independent pieces of level work on several threads. Each piece writes only its own
// result, so what comes out does not depend on how many threads there are or how they interleave.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

namespace LevelJobs {

// The number of threads `jobs` asks for: 0 means one per core this process may run on (so that
// `taskset -c 0,1` means two).
inline int Resolve(int jobs) {
  if (jobs > 0) return jobs;
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
#endif
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// A short pause in a loop that watches for another thread's work to end, the `spin`-th of that
// watch; once in a long while (a tenth of a millisecond or so) the thread lets others run, for a
// machine with more threads than cores, where the one it waits for may be among them. Letting
// them run more often would cost every wait the time another program takes before it gives the
// core back.
inline void Relax(int spin) {
  if ((spin & 4095) == 4095) {
    std::this_thread::yield();
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Calls work(i) for every i in 0..count-1, on up to `jobs` threads (0: one per core); returns
// when all are done. `work` must be safe to call from several threads for different i.
template <class F>
void ForEach(std::size_t count, int jobs, F&& work) {
  const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(Resolve(jobs)), count);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
}

// Threads kept waiting for pieces of level work handed to them one at a time. The pieces are
// small (a climb's search takes a tenth of a millisecond or so), so a thread out of work first
// watches for more for a short while, and only then sleeps. A task handed in wakes one sleeping
// thread, and only when none is watching and none has been woken already: a thread woken that
// takes a task and sees more waiting wakes the next, so handing in a burst of tasks costs the one
// who hands them in one wake-up at most. Tasks handed in the foreground are taken before those
// handed in the background, each kind in the order given.
class Pool {
 public:
  // One piece of work. The one who hands it in keeps it alive until it has been waited for or
  // taken back.
  class Task {
   public:
    Task() = default;
    explicit Task(std::function<void()> work) : work_(std::move(work)) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    void Set(std::function<void()> work) { work_ = std::move(work); }
    // Whether it has run to its end.
    bool done() const { return state_.load(std::memory_order_acquire) == kDone; }

   private:
    friend class Pool;
    enum : int { kIdle, kQueued, kRunning, kDone };
    std::function<void()> work_;
    std::atomic<int> state_{kIdle};
  };

  // `jobs` threads in all (0: one per core), the caller counting as one: jobs - 1 are started.
  explicit Pool(int jobs);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  int size() const { return static_cast<int>(threads_.size()) + 1; }

  // Hands `task` to the pool's threads; with no threads it runs when waited for.
  void Submit(Task& task, bool background = false);
  // Returns once `task` has run: on the calling thread when no thread has started it yet.
  void Wait(Task& task);
  // Runs `task` on the calling thread if no thread has started it yet; false when one has (or it
  // has ended).
  bool TryRun(Task& task);
  // Takes back a task not yet started (it will not run) and returns true; false when it has
  // started or ended (wait for it before letting it go).
  bool Withdraw(Task& task);
  // Runs the next task handed in that no thread has started, on the calling thread (for a caller
  // that would otherwise wait); false when there is none.
  bool RunQueued();

  // Calls work(i) for every i in 0..count-1 on the pool and the calling thread; returns when all
  // are done. Wakes at most count - 1 threads.
  void Run(std::size_t count, const std::function<void(std::size_t)>& work);

 private:
  void Serve();
  void RunTask(Task& task);
  Task* Take();  // the next queued task, under the lock; null when none
  bool WakeOne();  // under the lock: whether a sleeping thread should be woken for a task handed in

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Task*> foreground_;
  std::deque<Task*> background_;
  std::atomic<std::size_t> queued_{0};  // tasks in the two queues, read without the lock
  std::atomic<int> watching_{0};        // threads out of work that have not gone to sleep yet
  int sleeping_ = 0;                    // under the lock
  int woken_ = 0;                       // threads woken that have not taken the lock yet, under it
  std::atomic<int> waiting_{0};         // callers asleep in Wait (counted under the lock)
  bool quit_ = false;
};

}  // namespace LevelJobs
