#pragma once
// Runs independent pieces of level work on several threads. Each piece writes only its own
// result, so what comes out does not depend on how many threads there are or how they interleave.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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

// Threads kept waiting for many small rounds of work (a few searches each), where starting new
// threads every round would cost more than the work.
class Pool {
 public:
  explicit Pool(int jobs) {
    const int threads = Resolve(jobs);
    for (int t = 1; t < threads; ++t) threads_.emplace_back([this] { Serve(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  int size() const { return static_cast<int>(threads_.size()) + 1; }

  // Calls work(i) for every i in 0..count-1 on the pool and the calling thread; returns when all
  // are done.
  void Run(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (threads_.empty() || count <= 1) {
      for (std::size_t i = 0; i < count; ++i) work(i);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      count_ = count;
      next_ = 0;
      busy_ = threads_.size();
      ++round_;
    }
    wake_.notify_all();
    Drain(work, count);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
  }

 private:
  void Drain(const std::function<void(std::size_t)>& work, std::size_t count) {
    for (std::size_t i = next_++; i < count; i = next_++) work(i);
  }
  void Serve() {
    std::uint64_t seen = 0;
    for (;;) {
      const std::function<void(std::size_t)>* work = nullptr;
      std::size_t count = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || round_ != seen; });
        if (quit_) return;
        seen = round_;
        work = work_;
        count = count_;
      }
      Drain(*work, count);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
      }
      done_.notify_one();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::size_t busy_ = 0;
  std::uint64_t round_ = 0;
  bool quit_ = false;
};

}  // namespace LevelJobs
