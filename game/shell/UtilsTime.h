#pragma once
// Clock seconds and time-of-play texts.
#include <cstdint>
#include <string>

class UtilsTime {
 public:
  // Local date and time as whole seconds since midnight of 1 January of the year 1 (100-ns ticks
  // divided by 10,000,000). Not Unix time.
  static std::int64_t GetNowSecond();
  // The same count for a given Unix time and local offset (seconds east of UTC).
  static std::int64_t SecondsFromUnix(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds);
  // "MM:SS"; minutes are not wrapped into hours (3600 -> "60:00"); negative -> "00:00".
  static std::string GetMMSSString(int second);
  // "HH:MM:SS"; negative -> "00:00".
  static std::string GetHHMMSSString(int second);
};
