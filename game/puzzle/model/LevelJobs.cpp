#include "game/puzzle/model/LevelJobs.h"

#include <chrono>

namespace LevelJobs {

namespace {

// How long a thread out of work watches for more before it sleeps, and a caller watches for a
// task to end: a third of a climb's average search. Longer watches keep idle cores busy, which
// slows the busy ones (a processor runs its cores slower the more of them are busy); shorter
// ones put threads to sleep between two searches and wake them late for the next.
constexpr auto kWatch = std::chrono::microseconds(50);

}  // namespace

Pool::Pool(int jobs) {
  const int threads = Resolve(jobs);
  for (int t = 1; t < threads; ++t) threads_.emplace_back([this] { Serve(); });
}

Pool::~Pool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Pool::Submit(Task& task, bool background) {
  task.state_.store(Task::kQueued, std::memory_order_relaxed);
  if (threads_.empty()) return;  // runs when waited for
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    (background ? background_ : foreground_).push_back(&task);
    queued_.fetch_add(1, std::memory_order_release);
    wake = WakeOne();
  }
  if (wake) wake_.notify_one();
}

bool Pool::WakeOne() {
  if (woken_ > 0 || sleeping_ <= 0 || watching_.load(std::memory_order_acquire) > 0) return false;
  ++woken_;
  return true;
}

bool Pool::RunQueued() {
  if (threads_.empty() || queued_.load(std::memory_order_acquire) == 0) return false;
  Task* task = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task = Take();
  }
  if (task == nullptr) return false;
  RunTask(*task);
  return true;
}

bool Pool::Withdraw(Task& task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (task.state_.load(std::memory_order_relaxed) != Task::kQueued) return false;
  for (std::deque<Task*>* queue : {&foreground_, &background_}) {
    for (auto it = queue->begin(); it != queue->end(); ++it) {
      if (*it == &task) {
        queue->erase(it);
        queued_.fetch_sub(1, std::memory_order_relaxed);
        break;
      }
    }
  }
  task.state_.store(Task::kIdle, std::memory_order_relaxed);
  return true;
}

bool Pool::TryRun(Task& task) {
  if (task.done() || !Withdraw(task)) return false;
  task.state_.store(Task::kRunning, std::memory_order_relaxed);
  RunTask(task);
  return true;
}

void Pool::Wait(Task& task) {
  if (TryRun(task) || task.done()) return;
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (int spin = 0; !task.done(); ++spin) {
    Relax(spin);
    if ((spin & 63) == 0 && std::chrono::steady_clock::now() > until) break;
  }
  if (task.done()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_.fetch_add(1, std::memory_order_seq_cst);
  done_.wait(lock, [&] { return task.state_.load(std::memory_order_seq_cst) == Task::kDone; });
  waiting_.fetch_sub(1, std::memory_order_relaxed);
}

void Pool::RunTask(Task& task) {
  if (task.work_) task.work_();
  // A waiter counts itself, then tests, under the lock; the end is stored before the count is
  // read (both sequentially consistent), so either the waiter sees it or it is woken, and a task
  // nobody sleeps on ends without the lock.
  task.state_.store(Task::kDone, std::memory_order_seq_cst);
  if (waiting_.load(std::memory_order_seq_cst) > 0) {
    { std::lock_guard<std::mutex> lock(mutex_); }
    done_.notify_all();
  }
}

Pool::Task* Pool::Take() {
  std::deque<Task*>& queue = foreground_.empty() ? background_ : foreground_;
  if (queue.empty()) return nullptr;
  Task* task = queue.front();
  queue.pop_front();
  queued_.fetch_sub(1, std::memory_order_relaxed);
  task->state_.store(Task::kRunning, std::memory_order_relaxed);
  return task;
}

void Pool::Serve() {
  for (;;) {
    Task* task = nullptr;
    bool wake = false;  // more tasks wait: pass the wake-up on to a sleeping thread
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (quit_) return;
      task = Take();
      if (task == nullptr) {
        // Out of work: watch for more a while, then sleep until woken.
        lock.unlock();
        watching_.fetch_add(1, std::memory_order_acq_rel);
        const auto until = std::chrono::steady_clock::now() + kWatch;
        for (int spin = 0; queued_.load(std::memory_order_acquire) == 0; ++spin) {
          Relax(spin);
          if ((spin & 63) == 0 && std::chrono::steady_clock::now() > until) break;
        }
        lock.lock();
        watching_.fetch_sub(1, std::memory_order_acq_rel);
        if (quit_) return;
        task = Take();
        if (task == nullptr) {
          // A thread stops counting as woken once it wakes, even when someone else took its task
          // first (it sleeps again): else nobody would be woken again.
          ++sleeping_;
          while (!quit_ && queued_.load(std::memory_order_relaxed) == 0 && woken_ == 0) wake_.wait(lock);
          --sleeping_;
          if (woken_ > 0) --woken_;
          if (quit_) return;
          task = Take();
          if (task == nullptr) continue;
        }
      }
      wake = queued_.load(std::memory_order_relaxed) > 0 && WakeOne();
    }
    if (wake) wake_.notify_one();
    RunTask(*task);
  }
}

void Pool::Run(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (threads_.empty() || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto drain = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  const std::size_t helpers = std::min(count - 1, threads_.size());
  std::vector<Task> tasks(helpers);
  for (Task& t : tasks) {
    t.Set(drain);
    Submit(t);
  }
  drain();
  for (Task& t : tasks) Wait(t);
}

}  // namespace LevelJobs
