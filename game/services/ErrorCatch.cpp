/*
 * Gathers error text from the log and moves it to the file in two stages. Handle, on the logging
 * thread, appends to shared_->str and mirrors it to the store; Update appends the pending text to
 * the file, cuts it from str and mirrors the rest. Where both locks are held, storeLock is taken
 * before lock.
 */
#include "game/services/ErrorCatch.h"

#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shell/GameSettings.h"

ENG_REGISTER_COMPONENT(ErrorCatch)

std::filesystem::path ErrorCatch::LogFile() {
  eng::Engine* e = eng::Engine::Current();
  return e ? e->dataDir() / "log.txt" : std::filesystem::path("log.txt");
}

void ErrorCatch::Init() {
  if (subscription_ != 0) return;
  file_ = LogFile();
  std::error_code ec;
  if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (!std::filesystem::exists(file_, ec)) std::ofstream(file_, std::ios::binary | std::ios::app);
  {
    std::lock_guard<std::mutex> lock(shared_->lock);
    shared_->cacheKey = GameSettings::Key("_cache");
    shared_->store = &eng::Engine::Get().store();
    // Starts with what the last run left unwritten; the first Update puts it in the file.
    shared_->str = shared_->store->GetString(shared_->cacheKey);
  }
  // The callback holds a weak pointer, so it does nothing once the component and its shared state
  // are gone.
  std::weak_ptr<Shared> weak = shared_;
  subscription_ = eng::Log::Subscribe([weak](const eng::LogEntry& entry) {
    if (auto s = weak.lock()) Handle(*s, entry);
  });
}

void ErrorCatch::Mirror(Shared& shared) {
  // Held across the read and the write, so an older text can't overwrite a newer one. It is
  // recursive because a store that logs an error here would re-enter through Handle.
  std::lock_guard<std::recursive_mutex> order(shared.storeLock);
  std::string text;
  eng::KeyValueStore* store = nullptr;
  {
    std::lock_guard<std::mutex> lock(shared.lock);
    text = shared.str;
    store = shared.store;
  }
  if (store) store->SetString(shared.cacheKey, text);
}

void ErrorCatch::Handle(Shared& shared, const eng::LogEntry& entry) {
  if (entry.type != eng::LogType::Error && entry.type != eng::LogType::Exception) return;
  {
    std::lock_guard<std::mutex> lock(shared.lock);
    shared.str += entry.message;
    shared.str += "\n";
    shared.str += entry.stackTrace;
  }
  Mirror(shared);
}

void ErrorCatch::Update() {
  if (subscription_ == 0) return;
  std::string text;
  {
    std::lock_guard<std::mutex> lock(shared_->lock);
    text = shared_->str;
  }
  if (text.empty()) return;
  // The file first, then the mirror: a crash in between repeats text rather than losing it.
  {
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << text;
    if (!out) return;  // keep the text for the next frame
  }
  {
    // Entries only ever append, so what we wrote is still the head of the pending text.
    std::lock_guard<std::mutex> lock(shared_->lock);
    // If "ab" was written and "c" arrived meanwhile, erasing two characters leaves "c".
    shared_->str.erase(0, text.size());
  }
  Mirror(*shared_);
}

void ErrorCatch::OnDestroy() {
  if (subscription_ != 0) eng::Log::Unsubscribe(subscription_);
  subscription_ = 0;
  // Waits for a mirror write in progress; later ones find a null store and skip it.
  std::lock_guard<std::recursive_mutex> order(shared_->storeLock);
  std::lock_guard<std::mutex> lock(shared_->lock);
  shared_->store = nullptr;
}

std::string ErrorCatch::str() const {
  std::lock_guard<std::mutex> lock(shared_->lock);
  return shared_->str;
}
