/*
 * Turns dates into day numbers and back, and applies the pool and streak rules to those numbers
 * alone, so neighbouring dates differ by 1 even across months and years. DayOf refuses dates that
 * do not exist before any arithmetic, and ParseDay relies on it. Streaks are plain values: Solve
 * returns a new one, and Write and Read carry it to text and back.
 */
#include "game/puzzle/model/DailyPool.h"

#include <cstdio>
#include <sstream>

namespace {
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (after H. Hinnant's
// days_from_civil).
int DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last: 1 March is day 0 of the year and
  // 29 February day 365.
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Traced for 1970-01-01: era 4, year 369 of it, doy 306, doe 135080, and 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // The corrections take out the leap days. On an era's last day, 146096, they give 145999 / 365 =
  // 399; without the last term it would be year 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

std::optional<int> DailyPool::DayOf(int year, int month, int day) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const int last = kMonthDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  if (day > last) return std::nullopt;
  return DaysFromCivil(year, month, day);
}

std::optional<int> DailyPool::ParseDay(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int from[3] = {0, 5, 8};
  const int len[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < len[p]; ++i) {
      const char c = text[static_cast<std::size_t>(from[p] + i)];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  return DayOf(parts[0], parts[1], parts[2]);
}

std::string DailyPool::FormatDay(int day) {
  int y = 0, m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  char out[48];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, d);
  return out;
}

int DailyPool::BoardOf(int day, int poolSize) {
  if (poolSize <= 0) return 0;
  // The remainder keeps the sign of a day before the first: day 20818 with 100 boards gives -1,
  // then 99.
  const long long k = (static_cast<long long>(day) - kFirstDay) % poolSize;
  return static_cast<int>(k < 0 ? k + poolSize : k);
}

DailyPool::Streak DailyPool::Solve(const Streak& before, int day) {
  if (before.lastDay && *before.lastDay >= day) return before;
  if (before.lastDay && *before.lastDay == day - 1 && before.days > 0) return {day, before.days + 1};
  return {day, 1};
}

int DailyPool::Standing(const Streak& s, int today) {
  if (!s.lastDay || s.days <= 0) return 0;
  // Yesterday still counts because today's board may yet be solved: 5 days up to 20820 stand at 5
  // on 20821 and at 0 on 20822.
  return *s.lastDay >= today - 1 ? s.days : 0;
}

std::string DailyPool::Write(const Streak& s) {
  if (!s.lastDay) return {};
  return std::to_string(*s.lastDay) + " " + std::to_string(s.days);
}

DailyPool::Streak DailyPool::Read(const std::string& text) {
  std::istringstream in(text);
  long long last = 0, days = 0;
  std::string rest;
  // Reading a further word must fail, so trailing text voids the streak. The limits keep both
  // casts to int in range.
  if (!(in >> last >> days) || (in >> rest) || days < 1 || days > 1000000 || last < 0 || last > 3000000) return {};
  return {static_cast<int>(last), static_cast<int>(days)};
}
