#pragma once
// Copies every error and exception log line into <data folder>/log.txt (test builds only). Entries
// may arrive on any thread: they are gathered in a pending text behind a lock, mirrored at once into
// the store entry "<product>_cache" (so text caught just before a crash reaches the file on the next
// run), and appended to the file once per frame on the main thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "game/shell/SingerMonoObject.h"

namespace eng {
class KeyValueStore;
struct LogEntry;
}  // namespace eng

class ErrorCatch : public SingerMonoObject<ErrorCatch> {
 public:
  void Init();
  void Update() override;
  void OnDestroy() override;

  // The captured text not yet written to the file.
  std::string str() const;
  static std::filesystem::path LogFile();

 private:
  struct Shared {
    std::mutex lock;       // guards str; never held while writing the store, the file or the log
    std::recursive_mutex storeLock; // orders mirror writes so the last one written holds the newest text
    std::string str;
    std::string cacheKey;
    eng::KeyValueStore* store = nullptr;
  };
  static void Handle(Shared& shared, const eng::LogEntry& entry);
  static void Mirror(Shared& shared);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::filesystem::path file_;
  int subscription_ = 0;
};
