#pragma once
// The daily puzzle's rules, shared by the game and zemlo-levels: calendar days, which board of the
// pool a day plays, and the streak of days solved.
//
// A day is a whole number of days since 1970-01-01 (a local calendar date, no time zone in it).
// The pool is a level file of its own ("Models/daily"), played in file order from the pool's first
// day on, one board a day, and round again when it runs out; a day before the first plays the
// boards backwards from the last. The tool writes the pool with its sides and pars mixed, so the
// order of the file is the order of the days.
#include <optional>
#include <string>

class DailyPool {
 public:
  // The day the pool's first board is played: 2027-01-01.
  static constexpr int kFirstDay = 20819;

  // The day of a calendar date; none for a date that does not exist (2027-02-29, month 13).
  static std::optional<int> DayOf(int year, int month, int day);
  // "YYYY-MM-DD", exactly that form; none otherwise.
  static std::optional<int> ParseDay(const std::string& text);
  static std::string FormatDay(int day);
  // The index in a pool of `poolSize` boards (> 0) that `day` plays.
  static int BoardOf(int day, int poolSize);

  // The player's streak, as stored: the last day solved (none yet: no day) and the days in a row
  // up to it.
  struct Streak {
    std::optional<int> lastDay;
    int days = 0;
    bool operator==(const Streak&) const = default;
  };
  // The streak after solving `day`: one more when the day before was the last solved, unchanged
  // when the day was solved already (or a later day was: a clock set back never loses a streak),
  // otherwise a new streak of 1.
  static Streak Solve(const Streak& before, int day);
  // The streak as it stands on `today`: kept while today or yesterday was solved, 0 once a day was
  // missed.
  static int Standing(const Streak& s, int today);
  static bool SolvedOn(const Streak& s, int today) { return s.lastDay && *s.lastDay >= today; }

  // The stored form, "LASTDAY DAYS"; text that is not that reads as no streak at all.
  static std::string Write(const Streak& s);
  static Streak Read(const std::string& text);
};
