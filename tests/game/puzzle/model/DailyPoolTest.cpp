// The daily puzzle's calendar, its day-to-board mapping over the shipped pool, and the streak rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/DailyPool.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCodec.h"

namespace {

const std::filesystem::path kPool = std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "daily.txt";

TEST(DailyPoolTest, ReadsOnlyRealDatesInTheirOneForm) {
  // The century years differ because 2000 divides by 400 and 1900 does not. "+027-01-03" has the
  // right length but a sign in place of a digit.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"2027-01-01", true},  {"2028-02-29", true},  {"2000-02-29", true},   {"2027-12-31", true},
      {"2027-02-29", false}, {"1900-02-29", false}, {"2027-13-01", false},  {"2027-00-10", false},
      {"2027-04-31", false}, {"2027-1-03", false},  {"2027-01-03x", false}, {"27-01-2027", false},
      {"", false},           {"2027/01/03", false}, {"+027-01-03", false},
  };
  for (const Case& c : cases) {
    const auto day = DailyPool::ParseDay(c.text);
    EXPECT_EQ(day.has_value(), c.valid) << c.text;
    if (day) {
      EXPECT_EQ(DailyPool::FormatDay(*day), c.text);
    }
  }
  // Days are counted from 1970-01-01 as day 0, so differences are plain subtraction: 2028-02-28
  // plus 1 is the 29th, plus 2 is March 1st.
  EXPECT_EQ(DailyPool::ParseDay("2027-01-01"), DailyPool::kFirstDay);
  EXPECT_EQ(DailyPool::ParseDay("1970-01-01"), 0);
  EXPECT_EQ(*DailyPool::ParseDay("2028-03-01") - *DailyPool::ParseDay("2028-02-28"), 2) << "a leap day between";
}

TEST(DailyPoolTest, ConsecutiveDaysAreConsecutiveDates) {
  // Ten years from the pool's first day: every date once, in order, each read back as its day.
  std::string before = "2026-12-31";
  for (int day = DailyPool::kFirstDay; day < DailyPool::kFirstDay + 3660; ++day) {
    const std::string text = DailyPool::FormatDay(day);
    // Zero-padded year-month-day text sorts as its dates do, so a strict string comparison catches
    // both a repeated date and one out of order.
    ASSERT_LT(before, text);
    ASSERT_EQ(DailyPool::ParseDay(text), day) << text;
    before = text;
  }
}

TEST(DailyPoolTest, EveryDayOfTwoYearsGetsItsOwnValidBoardFromTheShippedPool) {
  const CatalogueRead pool = LevelCodec::ReadFile(kPool);
  ASSERT_TRUE(pool.error.empty()) << pool.error;
  const int size = static_cast<int>(pool.models.cps.size());
  // Two years with one leap day are 365 + 366 = 731 days; a smaller pool would have to repeat a
  // board within that span.
  ASSERT_GE(size, 731);
  // From the start of 2027 and from a date years later: each day a different board, all sound.
  for (const char* from : {"2027-01-01", "2031-06-15"}) {
    const int first = *DailyPool::ParseDay(from);
    std::set<std::string> boards;
    for (int day = first; day < first + 731; ++day) {
      const int index = DailyPool::BoardOf(day, size);
      ASSERT_GE(index, 0);
      ASSERT_LT(index, size);
      ASSERT_EQ(DailyPool::BoardOf(day, size), index) << "one date, one board";
      const CarDataList& board = pool.models.cps[static_cast<std::size_t>(index)];
      // The set holds board texts, not indices, so two pool entries with the same layout also
      // count as a repeat.
      EXPECT_TRUE(boards.insert(BoardText::Format(board, "/")).second)
          << DailyPool::FormatDay(day) << " repeats a board of the two years before";
      // Only the dates from 2027-01-01 go through the level check; the later start tests index
      // range, repeatability and uniqueness.
      if (day - first < 731 && std::string(from) == "2027-01-01") {
        SolveResult solved;
        const auto issues = LevelCheck::Verify(board, index, LookSet{}, &solved);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(issues.empty()) << DailyPool::FormatDay(day) << ": " << LevelCheck::Format(issues.front());
      }
    }
  }
  // Days before the first come round from the end.
  EXPECT_EQ(DailyPool::BoardOf(DailyPool::kFirstDay - 1, size), size - 1);
  // With 800 boards, the day before the first gives 799 and day 800 after it gives 0. A bare %
  // would give -1 for the former, since C++ keeps the sign.
  EXPECT_EQ(DailyPool::BoardOf(DailyPool::kFirstDay + size, size), 0);
}

TEST(DailyPoolTest, StreakCountsDaysInARowAndStartsAgainAfterAGap) {
  using S = DailyPool::Streak;
  const int d = DailyPool::kFirstDay + 40;
  // The gap between the last solved day and the new one decides: 1 extends the run, more restarts
  // it at 1, and 0 or less leaves the record as it was, so a clock set back cannot move the last
  // day backwards.
  struct Case {
    const char* what;
    S before;
    int day;
    S after;
  } cases[] = {
      {"first solve ever", {}, d, {d, 1}},
      {"the day after", {d, 1}, d + 1, {d + 1, 2}},
      {"a long run goes on", {d, 41}, d + 1, {d + 1, 42}},
      {"a day missed", {d, 5}, d + 2, {d + 2, 1}},
      {"a month missed", {d, 5}, d + 30, {d + 30, 1}},
      {"the same day twice", {d, 3}, d, {d, 3}},
      {"a clock set back", {d, 3}, d - 1, {d, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyPool::Solve(c.before, c.day), c.after) << c.what;

  // As the menu shows it: kept through the day after the last solve, gone after that.
  const S s{d, 4};
  // Day d + 1 still shows 4 because a solve on that day would extend the run to 5; from d + 2 a
  // solve could only restart it.
  EXPECT_EQ(DailyPool::Standing(s, d), 4);
  EXPECT_EQ(DailyPool::Standing(s, d + 1), 4);
  EXPECT_EQ(DailyPool::Standing(s, d + 2), 0);
  EXPECT_EQ(DailyPool::Standing(S{}, d), 0);
  EXPECT_TRUE(DailyPool::SolvedOn(s, d));
  EXPECT_FALSE(DailyPool::SolvedOn(s, d + 1));
}

TEST(DailyPoolTest, StoredStreakReadsBackAndNonsenseReadsAsNone) {
  const DailyPool::Streak s{DailyPool::kFirstDay + 9, 7};
  EXPECT_EQ(DailyPool::Read(DailyPool::Write(s)), s);
  // The first day is number 20819, so 20828 is the valid day used in s, and the texts starting
  // with it fail for their count or what follows: missing, zero, negative, an extra field or a
  // trailing letter.
  for (const char* bad : {"", "20828", "20828 0", "20828 -3", "x 2", "20828 2 9", "-1 2", "20828 2x"})
    EXPECT_EQ(DailyPool::Read(bad), DailyPool::Streak{}) << "'" << bad << "'";
}

}  // namespace
