/*
 * Loads the pool of boards and the stored streak, maps a day number to its board, and records
 * wins. Init comes first: until it has run, the pool is empty, so BoardOf gives null, and the
 * streak is not the stored one. RecordSolve works from the streak in memory, which Init read from
 * the same store entry it writes.
 */
#include "game/puzzle/DailyPuzzle.h"

#include <ctime>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/services/StarCoins.h"
#include "game/shell/GameSettings.h"

namespace {
std::optional<int>& TodayOverride() {
  static std::optional<int> day;
  // The static initialiser registers the reset once, on the first call; the callback itself runs
  // later, so its call back into this function finds both statics ready.
  static const bool reset = [] {
    eng::RegisterProcessReset([] { TodayOverride().reset(); });
    return true;
  }();
  (void)reset;
  return day;
}
}  // namespace

void DailyPuzzle::SetTodayOverride(std::optional<int> day) { TodayOverride() = day; }

int DailyPuzzle::Today() {
  if (TodayOverride()) return *TodayOverride();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1; a date DayOf
  // gives no number for falls back to the pool's first day.
  return DailyPool::DayOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(DailyPool::kFirstDay);
}

std::string DailyPuzzle::StoreKey() const { return GameSettings::Key("_daily"); }

void DailyPuzzle::Init() {
  pool_.clear();
  // Read in pieces straight into the records: the pool's text (most of a megabyte) is not kept
  // among the cached resources for the whole run.
  if (auto file = eng::Resources::Locate(eng::AssetKind::Text, LoadPath)) {
    std::string unreadable;
    CatalogueRead read = LevelCodec::ReadFileInPieces(*file, eng::Resources::kMaxTextBytes, unreadable);
    if (!unreadable.empty()) {
      eng::Log::Error(std::string("daily pool ") + LoadPath + ": cannot be read: it " + unreadable);
    } else if (!read.error.empty()) {
      eng::Log::Error(std::string("daily pool ") + LoadPath + ": " + read.error);
    } else {
      pool_ = std::move(read.models.cps);
      // Problems with single records are only logged; the records that were read still form the
      // pool.
      for (const auto& problem : read.problems) eng::Log::Error(std::string("daily pool ") + LoadPath + ": " + problem);
    }
  }
  const std::string stored = eng::Engine::Get().store().GetString(StoreKey());
  streak_ = DailyPool::Read(stored);
  if (!stored.empty() && !streak_.lastDay)
    eng::Log::Error("DailyPuzzle: stored streak '" + eng::EscapeForLog(stored, 40) + "' cannot be read; none is kept");
}

// An empty pool gives -1 before BoardOf is asked with a size of 0.
int DailyPuzzle::BoardIndexOf(int day) const { return pool_.empty() ? -1 : DailyPool::BoardOf(day, PoolSize()); }

const CarDataList* DailyPuzzle::BoardOf(int day) const {
  const int i = BoardIndexOf(day);
  if (i < 0) return nullptr;
  const CarDataList& board = pool_[static_cast<std::size_t>(i)];
  if (!LevelCheck::LoadProblem(board).empty()) return nullptr;
  return &board;
}

bool DailyPuzzle::RecordSolve(int day) {
  // A streak left unchanged by Solve marks a replay: nothing is written and no coin is granted,
  // yet OnSolved is still raised.
  const DailyPool::Streak after = DailyPool::Solve(streak_, day);
  const bool first = after != streak_;
  if (first) {
    // The day, the streak and the day's coin in one commit: a kill keeps all of them or none.
    StarCoins::StoreWrites writes{{StoreKey(), DailyPool::Write(after)}};
    StarCoins::GrantDaily(writes);
    if (!eng::Engine::Get().store().SetStrings(writes))
      eng::Log::Error("DailyPuzzle: the solve of " + DailyPool::FormatDay(day) + " could not be stored");
    streak_ = after;
    eng::Log::Info("daily " + DailyPool::FormatDay(day) + " solved, streak " + std::to_string(after.days));
  }
  OnSolved.Invoke(day);
  return first;
}

