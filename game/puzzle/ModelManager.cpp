/*
 * Loads the level catalogue, on the calling thread or a helper, and keeps the player's passes,
 * best moves and stars in step with the key-value store. A background read fills its own
 * BackgroundRead; AwaitCatalogue joins it and moves the levels into `cps`, so the lookups here
 * that need levels call it first. Progress lists are indexed by level and may be shorter than the
 * catalogue, a missing entry meaning no result yet. RecordWin updates the lists in memory, then
 * stores the changed ones as one batch.
 */
#include "game/puzzle/ModelManager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/Compat.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/outside/SocialManager.h"
#include "game/services/StarCoins.h"
#include "game/services/UtilsTableData.h"
#include "game/shell/GameSettings.h"

namespace {
// The reset hook is registered once, on the first call, and clears the path when the process state
// is reset. It is only registered here, not run, so the function does not re-enter itself while
// its statics are being set up.
std::filesystem::path& OverrideFile() {
  static std::filesystem::path file;
  static const bool reset = [] {
    eng::RegisterProcessReset([] { OverrideFile().clear(); });
    return true;
  }();
  (void)reset;
  return file;
}
// Progress of a catalogue tried from the command line lives beside the player's, never in it.
std::string OverrideSuffix() { return OverrideFile().empty() ? std::string() : std::string("_custom"); }
}  // namespace

void ModelManager::SetCatalogueOverride(std::filesystem::path file) { OverrideFile() = std::move(file); }
const std::filesystem::path& ModelManager::CatalogueOverride() { return OverrideFile(); }

// The keys are built anew on each call, so an override has to be set before Init; set later,
// progress loaded from one set of keys would be saved under the other.
std::string ModelManager::RecordCpKey() const { return GameSettings::Key("_record" + OverrideSuffix()); }
std::string ModelManager::PrevCpKey() const { return GameSettings::Key("_prev" + OverrideSuffix()); }
std::string ModelManager::BestKey() const { return GameSettings::Key("_best" + OverrideSuffix()); }
std::string ModelManager::StarsKey() const { return GameSettings::Key("_stars" + OverrideSuffix()); }

void ModelManager::Init() {
  LoadCatalogue();
  LoadProgress();
}

namespace {
bool& ReadInBackground() {
  static bool on = false;
  static const bool reset = [] {
    eng::RegisterProcessReset([] { ReadInBackground() = false; });
    return true;
  }();
  (void)reset;
  return on;
}

// The file is parsed as its pieces are read, so its whole text is never held, only the records.
// `unreadable` says why when the file cannot be read.
CatalogueRead ReadWhole(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& unreadable,
                        const std::atomic<bool>* stop) {
  return LevelCodec::ReadFileInPieces(file, maxBytes, unreadable, stop);
}
}  // namespace

// A catalogue read on a helper thread: what it read, and what the lines about it name.
struct ModelManager::BackgroundRead {
  std::string source;  // the catalogue's name in lines about its content
  std::string file;    // the file's name in a line saying it cannot be read
  std::string unreadable;
  CatalogueRead read;
  // Handed to the read by address, so it can be told to give up early.
  std::atomic<bool> stop{false};
  // Set after `read` and `unreadable` are filled, so a true value means the results are complete.
  std::atomic<bool> done{false};
  std::thread thread;
  ~BackgroundRead() {
    // The thread writes into this object, so it must end before the members go; destroying a
    // std::thread that is still joinable would also terminate the program. After AwaitCatalogue
    // has joined it, there is nothing left to wait for.
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

void ModelManager::SetReadInBackground(bool on) { ReadInBackground() = on; }

void ModelManager::LoadCatalogue() {
  // Pointers handed out by GetCp point into this list and are invalid from here on.
  cps.clear();
  // Dropping an earlier read stops and joins its thread, so its levels cannot arrive after the new
  // ones.
  reading_.reset();
  // The shipped resource is read from its file, not kept among the cached resources.
  std::string source = LoadPath;
  std::filesystem::path file;
  std::uint64_t maxBytes = LevelCodec::kMaxFileBytes;
  if (!OverrideFile().empty()) {
    source = OverrideFile().string();
    file = OverrideFile();
  } else {
    const auto located = eng::Resources::Locate(eng::AssetKind::Text, LoadPath);
    if (!located) return;  // no catalogue shipped: every lookup finds no level
    file = *located;
    maxBytes = eng::Resources::kMaxTextBytes;
  }
  // Where the platform has no threads, the setting is ignored and the read below blocks.
  if (ReadInBackground() && eng::kThreads) {
    reading_ = std::make_shared<BackgroundRead>();
    reading_->source = source;
    reading_->file = file.string();
    // The thread gets a plain pointer: a shared one would keep the object alive, and resetting
    // `reading_` would no longer stop the read. The path and size limit are copied because these
    // locals are gone once this method returns.
    BackgroundRead* r = reading_.get();
    r->thread = std::thread([r, file, maxBytes] {
      r->read = ReadWhole(file, maxBytes, r->unreadable, &r->stop);
      r->done = true;
    });
    return;
  }
  std::string unreadable;
  CatalogueRead read = ReadWhole(file, maxBytes, unreadable, nullptr);
  TakeCatalogue(std::move(read), source, file.string(), unreadable);
}

// An unreadable file or a failed parse leaves `cps` as LoadCatalogue emptied it. Single problems
// are only logged, and the levels that came with them are kept.
void ModelManager::TakeCatalogue(CatalogueRead&& read, const std::string& source, const std::string& file,
                                 const std::string& unreadable) {
  if (!unreadable.empty()) {
    eng::Log::Error("level catalogue " + file + ": cannot be read: it " + unreadable);
    return;
  }
  if (!read.error.empty()) {
    eng::Log::Error("level catalogue " + source + ": " + read.error);
    return;
  }
  cps = std::move(read.models.cps);
  for (const auto& problem : read.problems) eng::Log::Error("level catalogue " + source + ": " + problem);
  // A root without "cps" is no catalogue at all, silently; a list of no levels is a mistake.
  if (read.listed && cps.empty()) eng::Log::Error("level catalogue " + source + ": holds no levels");
}

// Does nothing unless a read is pending, so callers can use it freely. It is const because const
// lookups need it, though it fills `cps` on their behalf. No lock guards `cps` or `reading_`, so
// these calls belong on one thread.
void ModelManager::AwaitCatalogue() const {
  if (!reading_) return;
  auto* self = const_cast<ModelManager*>(this);
  // Taken out of the member first, so a further call finds no pending read and the thread is
  // joined only once.
  const std::shared_ptr<BackgroundRead> r = std::move(self->reading_);
  r->thread.join();
  self->TakeCatalogue(std::move(r->read), r->source, r->file, r->unreadable);
}

void ModelManager::TakeCatalogueIfRead() {
  // With `done` set, the join inside has practically nothing left to wait for.
  if (reading_ && reading_->done) AwaitCatalogue();
}

const std::vector<CarDataList>& ModelManager::Levels() const {
  AwaitCatalogue();
  return cps;
}

bool ModelManager::FirstLevelIsNew() const { return passDatas.empty() || passDatas[0] == 0; }

void ModelManager::LoadProgress() {
  auto& store = eng::Engine::Get().store();
  passDatas = UtilsTableData::GetIntListFromCache(RecordCpKey());
  prevCp = store.GetInt(PrevCpKey(), -1);
  // An index below kMaxRecordedLevels is accepted whatever the catalogue holds, so start-up waits
  // for the read only when a larger one is stored. A stored 120000 stands only if the catalogue
  // has more levels than that.
  if (prevCp >= kMaxRecordedLevels) AwaitCatalogue();
  if (prevCp < -1 || prevCp >= std::max<int>(static_cast<int>(cps.size()), kMaxRecordedLevels)) {
    eng::Log::Error("ModelManager: stored current level " + std::to_string(prevCp) +
                    " is out of range; none is current");
    prevCp = -1;
  }
  // A damaged score reads as no score rather than as a record nobody made.
  bestDatas = UtilsTableData::GetIntListFromCache(BestKey());
  for (int& b : bestDatas) b = std::max(0, b);
  starDatas = UtilsTableData::GetIntListFromCache(StarsKey());
  totalStars = 0;
  // Bad entries are zeroed before they are added, so `totalStars` equals the sum of the list;
  // RecordWin keeps it so by adding differences.
  for (int& s : starDatas) {
    if (s < 0 || s > LevelScore::kMaxStars) s = 0;
    totalStars += s;
  }
}

int ModelManager::GetBest(int ind) const {
  if (ind < 0 || static_cast<std::size_t>(ind) >= bestDatas.size()) return 0;
  return bestDatas[static_cast<std::size_t>(ind)];
}

int ModelManager::GetStars(int ind) const {
  if (ind < 0 || static_cast<std::size_t>(ind) >= starDatas.size()) return 0;
  return starDatas[static_cast<std::size_t>(ind)];
}

// Each part that improves changes its list and adds its text to `writes`; parts that do not
// improve are not written. A bad index or negative move count returns an empty record before
// anything changes.
ModelManager::WinRecord ModelManager::RecordWin(int ind, int moves, int stars, bool countBest) {
  WinRecord out;
  AwaitCatalogue();
  if (ind < 0 || moves < 0 || ind >= std::max<int>(static_cast<int>(cps.size()), kMaxRecordedLevels)) {
    eng::Log::Error("ModelManager: level index " + std::to_string(ind) + " is out of range; nothing recorded");
    return out;
  }
  const auto at = static_cast<std::size_t>(ind);
  stars = std::clamp(stars, 0, LevelScore::kMaxStars);
  std::vector<std::pair<std::string, std::string>> writes;
  // Levels skipped on the way are marked passed too: with 3 entries and index 5, entries 3 to 5
  // become 1.
  if (ind >= static_cast<int>(passDatas.size())) {
    // An existing entry is never changed, not even a 0 read from a damaged record.
    passDatas.resize(at + 1, 1);
    out.firstPass = true;
    writes.emplace_back(RecordCpKey(), UtilsTableData::ListToString(passDatas));
  }
  out.previousBest = GetBest(ind);
  // 0 stands for no best yet, so a win in 0 moves is not recorded as one. With a best of 12, 10
  // moves replace it and 12 do not.
  if (countBest && moves > 0 && (GetBest(ind) == 0 || moves < GetBest(ind))) {
    if (bestDatas.size() <= at) bestDatas.resize(at + 1, 0);
    bestDatas[at] = moves;
    out.newBest = true;
    writes.emplace_back(BestKey(), UtilsTableData::ListToString(bestDatas));
  }
  if (stars > GetStars(ind)) {
    // Stars never go down, so a level reaches 3 stars once.
    out.firstThreeStars = stars == LevelScore::kMaxStars;
    // Grown before the old value is read, so a level without an entry counts from 0. Going from 1
    // star to 3 adds 2 to the total.
    if (starDatas.size() <= at) starDatas.resize(at + 1, 0);
    totalStars += stars - starDatas[at];
    starDatas[at] = stars;
    writes.emplace_back(StarsKey(), UtilsTableData::ListToString(starDatas));
  }
  // Must come before SetStrings: the grant is given the same batch, so coins and stars are stored
  // together.
  if (out.firstThreeStars) out.coins = StarCoins::GrantThreeStars(writes);
  auto& store = eng::Engine::Get().store();
  if (!writes.empty()) store.SetStrings(writes);
  if (out.firstPass) {
    store.SetInt(PrevCpKey(), prevCp);
    ReportPass(ind + 1);
    eng::Log::Info("新记录:lvl" + std::to_string(ind + 1));
  }
  // Raised after the store is updated, and also for a win that improved nothing.
  OnWinRecorded.Invoke(ind);
  return out;
}

// The pointer refers into `cps` and lasts until the catalogue is loaded again.
const CarDataList* ModelManager::GetCp(int ind) const {
  AwaitCatalogue();
  if (ind < 0 || static_cast<std::size_t>(ind) >= cps.size()) return nullptr;
  return &cps[static_cast<std::size_t>(ind)];
}

// Compares addresses, not contents, so a copy of a record gives -1.
int ModelManager::GetCpIndex(const CarDataList* cp) const {
  if (!cp) return -1;
  AwaitCatalogue();
  for (std::size_t i = 0; i < cps.size(); ++i)
    if (&cps[i] == cp) return static_cast<int>(i);
  return -1;
}

std::string ModelManager::GetKey(const CarData* cd) { return LevelRules::GetKey(cd); }

// `why` is written only when a problem is found; otherwise it keeps its old text.
bool ModelManager::IsPlayable(const CarDataList& cp, std::string* why) {
  std::string problem = LevelCheck::LoadProblem(cp);
  if (problem.empty()) return true;
  if (why) *why = std::move(problem);
  return false;
}

bool ModelManager::IsPlayableCp(int ind, std::string* why) const {
  const CarDataList* cp = GetCp(ind);
  if (!cp) {
    if (why) *why = "no such level";
    return false;
  }
  return IsPlayable(*cp, why);
}

// Returns the first entry that is 0, else the level just past the record, else -1. A record of 1,
// 1, 0, 1 gives 2; five passed out of 20 give 5. The catalogue is awaited only when the record
// alone cannot answer.
int ModelManager::GetNewCp() const {
  if (passDatas.empty()) return 0;
  for (std::size_t i = 0; i < passDatas.size(); ++i)
    if (passDatas[i] == 0) return static_cast<int>(i);
  AwaitCatalogue();
  if (passDatas.size() < cps.size()) return static_cast<int>(passDatas.size());
  return -1;
}

// Marks the level and any gap before it as passed, then reports and saves. A negative index leaves
// at the first check, as it is below any list size.
void ModelManager::PassCp(int ind) {
  // An existing entry is never changed, not even a 0 read from a damaged record.
  if (ind < static_cast<int>(passDatas.size())) return;
  if (ind >= kMaxRecordedLevels) AwaitCatalogue();
  if (ind >= std::max<int>(static_cast<int>(cps.size()), kMaxRecordedLevels)) {
    eng::Log::Error("ModelManager: level index " + std::to_string(ind) + " is out of range; nothing recorded");
    return;
  }
  while (static_cast<int>(passDatas.size()) <= ind) passDatas.push_back(1);
  ReportPass(ind + 1);
  eng::Log::Info("新记录:lvl" + std::to_string(ind + 1));
  Save();
}

void ModelManager::ReportPass(int level) { SocialManager::inst().ReportLeaderboard("levels", level); }

// Takes an index, not a count: with 20 levels, 20 is past the end and true, 19 is false. An empty
// catalogue makes 0 true.
bool ModelManager::IsPassAllCp(int index) const {
  AwaitCatalogue();
  return index >= static_cast<int>(cps.size());
}

// Stores the current level and the passed list only; best moves and stars are written by
// RecordWin.
void ModelManager::Save() {
  auto& store = eng::Engine::Get().store();
  store.SetInt(PrevCpKey(), prevCp);
  UtilsTableData::SaveDatas(RecordCpKey(), passDatas);
}

void ModelManager::PassAllCp() {
  // The loop reads `cps` directly, which is empty while a read is pending. Each newly passed level
  // is then reported and saved on its own.
  AwaitCatalogue();
  for (int i = 0; i < static_cast<int>(cps.size()); ++i) PassCp(i);
}
