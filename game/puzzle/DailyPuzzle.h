#pragma once
// The daily puzzle: one board a day from the pool shipped beside the catalogue (resource
// "Models/daily", the catalogue's format, made and proven by `zemlo-levels daily` and `verify`),
// the same board for every player on a date, and the player's streak of days solved.
//
// Today is the device's local date, or the date a test run was given (--today). The streak lives
// in the store under "<product>_daily" as "LASTDAY DAYS" (DailyPool::Write): a solve is one write,
// so a kill at any moment finds the day solved with its streak, or neither. The first solve of a
// day earns a coin. Nothing here touches the catalogue's progress.
#include <optional>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/DailyPool.h"
#include "game/shell/SingerObject.h"
#include "game/shell/UtilsEvent.h"

class DailyPuzzle : public SingerObject<DailyPuzzle> {
 public:
  static constexpr const char* LoadPath = "Models/daily";

  // Fixes today for the whole run (a test's or a script's date); none goes back to the clock.
  static void SetTodayOverride(std::optional<int> day);
  // Today's day number: the override, else the local date of the device's clock.
  static int Today();

  // Loads the pool and the stored streak.
  void Init();
  int PoolSize() const { return static_cast<int>(pool_.size()); }
  // The board `day` plays; null without a pool (or when the board cannot stand on the board).
  const CarDataList* BoardOf(int day) const;
  int BoardIndexOf(int day) const;

  // The streak as it stands on `day`: 0 once a day was missed.
  int StreakOn(int day) const { return DailyPool::Standing(streak_, day); }
  bool SolvedOn(int day) const { return DailyPool::SolvedOn(streak_, day); }
  const DailyPool::Streak& Stored() const { return streak_; }

  // The board of `day` won: the day solved and the streak, in one store write. True for the first
  // solve of that day (which earns the coin), false for a replay.
  bool RecordSolve(int day);
  // Raised after a solve was recorded, with its day.
  Multicast<int> OnSolved;

  std::string StoreKey() const;

 private:

  std::vector<CarDataList> pool_;
  DailyPool::Streak streak_;
};
