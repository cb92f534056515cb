/*
 * Turns clock time into a count of local seconds, and durations into zero-padded text.
 * GetNowSecond reads the clock and the local offset; SecondsFromUnix does the arithmetic.
 */
#include "game/shell/UtilsTime.h"

#include <chrono>
#include <ctime>

namespace {
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysToUnixEpoch = 719162;

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::int64_t UtilsTime::SecondsFromUnix(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds) {
  return kDaysToUnixEpoch * 86400 + unixSeconds + utcOffsetSeconds;
}

std::int64_t UtilsTime::GetNowSecond() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff includes daylight saving, so the count jumps when the local offset changes.
  return SecondsFromUnix(static_cast<std::int64_t>(now), static_cast<std::int64_t>(local.tm_gmtoff));
}

std::string UtilsTime::GetMMSSString(int second) {
  if (second < 0) return "00:00";
  const int minutes = second / 60;
  const int seconds = second % 60;
  // Below 600 seconds the minutes have one digit and need the zero: 599 gives "09:59", 600 gives
  // "10:00".
  const std::string m = second >= 600 ? std::to_string(minutes) : "0" + std::to_string(minutes);
  return m + ":" + Two(seconds);
}

std::string UtilsTime::GetHHMMSSString(int second) {
  if (second < 0) return "00:00";
  const int hours = second / 3600;
  const int r = second % 3600;
  const std::string h = second >= 36000 ? std::to_string(hours) : "0" + std::to_string(hours);
  // r is the part below a full hour: 3725 gives 1 hour and r = 125, so "01:02:05".
  const std::string m = r >= 600 ? std::to_string(r / 60) : "0" + std::to_string(r / 60);
  return h + ":" + m + ":" + Two(second % 60);
}
