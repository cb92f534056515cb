/*
 * Checks the small helpers that turn numbers, lists, maps and times into text and back, mostly
 * with tables of input and expected result. Lists and maps share one form in which a bar closes
 * each piece, and what the writers produce must read back unchanged. Bad text never stops a
 * reader: a piece is skipped, counted as 0 or held at the end of the int range, and the checked
 * map reader also reports which. One group goes through the engine's store, because the cached
 * forms are that same text under a key.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/storage/KeyValueStore.h"
#include "game/services/UtilsCollections.h"
#include "game/services/UtilsNumber.h"
#include "game/services/UtilsTableData.h"
#include "game/shell/UtilsTime.h"
#include "tests/support/EngineFixture.h"

namespace {

// The bar ends a number and does not merely separate two, so "1|2" reads as {1}: the 2 was never
// closed. An empty or unreadable piece still takes its place as 0, which keeps the later positions
// right.
TEST(UtilsTableDataTest, IntListTexts) {
  struct Case {
    std::string text;
    std::vector<int> list;
  };
  // Spaces around a number and a leading plus are accepted; a fraction or a hex form is not. The
  // int range is exact: -2147483648 reads as itself, while 2147483648, one past the top, reads as
  // 0 and not as the nearest end.
  const Case cases[] = {
      {"3|0|12|", {3, 0, 12}}, {"", {}},         {"1|2", {1}},          {"1||x|", {1, 0, 0}},
      {"|", {0}},              {" 7 |-4|+5|", {7, -4, 5}}, {"2147483648|", {0}}, {"-2147483648|", {-2147483648}},
      {"1.5|0x10|", {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(UtilsTableData::GetIntListFromString(c.text), c.list) << c.text;
  // The writer closes the last number too; without that final bar, 12 would be lost on reading.
  EXPECT_EQ(UtilsTableData::ListToString({3, 0, 12}), "3|0|12|");
  EXPECT_EQ(UtilsTableData::ListToString({}), "");
  EXPECT_EQ(UtilsTableData::ListToString({-1}), "-1|");
}

// A piece is "key,value". A piece without a comma is skipped, a third field is ignored, a value
// that is no number becomes 0, and a key met twice keeps its later value: "0,12|0,3|" gives {0,
// 3}.
TEST(UtilsTableDataTest, IntIntMapTexts) {
  struct Case {
    std::string text;
    std::vector<std::pair<int, int>> entries;
  };
  const Case cases[] = {
      {"0,12|5,7|", {{0, 12}, {5, 7}}}, {"0,12|0,3|", {{0, 3}}}, {"4|0,1|", {{0, 1}}},
      {"0,1,9|", {{0, 1}}},             {"0,abc|", {{0, 0}}},    {"0,7", {}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UtilsTableData::GetIntIntDatasFromString(c.text).entries(), c.entries) << c.text;
  // Key 5 goes in before key 0 and must also come out first, so the text does not depend on the
  // size of the keys.
  IntIntMap m;
  m[5] = 7;
  m[0] = 12;
  EXPECT_EQ(UtilsTableData::MapToString(m), "5,7|0,12|");  // order of first addition
  EXPECT_EQ(UtilsTableData::GetIntIntDatasFromString(UtilsTableData::MapToString(m)), m);
}

// The checked reading of a map: the same entries as the plain one (but a value beyond 32 bits stops
// at its nearest end), and one line for each part that did not read, naming the piece, never
// quoting the text.
TEST(UtilsTableDataTest, CheckedMapReadingSaysWhatItCouldNotRead) {
  // Each row gives the entries read and a fragment of each expected problem line. Both ends of the
  // int range are ordinary values, so they are read without a line, and so is a repeated key. In
  // "0,1|,|" the second piece has neither key nor value: it gives two lines, and its 0,0
  // overwrites the earlier 1.
  const struct {
    std::string text;
    std::vector<std::pair<int, int>> entries;
    std::vector<std::string> said;  // a part of each problem line, in order
  } cases[] = {
      {"0,12|5,7|", {{0, 12}, {5, 7}}, {}},
      {"", {}, {}},
      {"0,99999999999999|", {{0, INT_MAX}}, {"piece 1 (key 0): the value is beyond 32 bits and stops at 2147483647"}},
      {"0,-99999999999999|", {{0, INT_MIN}}, {"stops at -2147483648"}},
      {"0,2147483647|0,-2147483648|", {{0, INT_MIN}}, {}},
      {"0,abc|", {{0, 0}}, {"piece 1 (key 0): the value is not a number"}},
      {"x,5|", {{0, 5}}, {"piece 1: the key is not a 32-bit number"}},
      {"4|0,1|", {{0, 1}}, {"piece 1 has no \",\""}},
      {"0,1,9|", {{0, 1}}, {"piece 1 has more than one \",\""}},
      {"0,7", {}, {"3 bytes after the last \"|\""}},
      {"0,1|\x1b[2J", {{0, 1}}, {"4 bytes after"}},
      {"0,1|,|", {{0, 0}}, {"piece 2: the key", "piece 2 (key 0): the value"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    EXPECT_EQ(UtilsTableData::ReadIntIntDatas(c.text, problems).entries(), c.entries);
    // The counts must match before the loop, which indexes said by the position in problems. The
    // message looks at front() just when there is one.
    ASSERT_EQ(problems.size(), c.said.size()) << (problems.empty() ? "" : problems.front());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_NE(problems[i].find(c.said[i]), std::string::npos) << problems[i];
      // The row ending in "\x1b[2J" is what this guards: an escape sequence from stored text could
      // act on the terminal that shows the log. The line counts its 4 bytes instead.
      EXPECT_EQ(problems[i].find('\x1b'), std::string::npos) << "the text itself is never quoted";
    }
  }
}

// ReadInt tells the two failures apart. A number that is too big gives OutOfRange and the nearest
// end of the int range; anything else unreadable gives NotANumber and 0. Trailing letters outrank
// size, so "9999999999999x" is not a number.
TEST(UtilsTableDataTest, ReadIntSaysWhyANumberReadsAsZero) {
  using R = UtilsTableData::IntRead;
  const struct {
    const char* text;
    R read;
    int value;
  } cases[] = {
      {"12", R::Ok, 12},          {" -7 ", R::Ok, -7},           {"2147483647", R::Ok, INT_MAX},
      {"-2147483648", R::Ok, INT_MIN}, {"2147483648", R::OutOfRange, INT_MAX}, {"-2147483649", R::OutOfRange, INT_MIN},
      {"99999999999999999999999", R::OutOfRange, INT_MAX}, {"9999999999999x", R::NotANumber, 0},
      {"", R::NotANumber, 0},     {"-", R::NotANumber, 0},       {"1.5", R::NotANumber, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no row expects, so a ReadInt that left its output untouched on failure
    // would be caught.
    int value = -1;
    EXPECT_EQ(UtilsTableData::ReadInt(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    // ParseInt folds both failures into 0: for "2147483648" ReadInt delivers INT_MAX but ParseInt
    // 0.
    EXPECT_EQ(UtilsTableData::ParseInt(c.text), c.read == R::Ok ? c.value : 0) << c.text;
  }
}

using CodecStoreTest = test::EngineTest;

// The cache holds the same bar text as the string functions. An empty or absent key reads as an
// empty collection, so callers need no check first.
TEST_F(CodecStoreTest, CacheRoundTripAndEmptyKey) {
  UtilsTableData::SaveDatas("list", std::vector<int>{1, 1, 0});
  EXPECT_EQ(engine().store().GetString("list"), "1|1|0|");
  EXPECT_EQ(UtilsTableData::GetIntListFromCache("list"), (std::vector<int>{1, 1, 0}));
  EXPECT_TRUE(UtilsTableData::GetIntListFromCache("").empty());
  EXPECT_TRUE(UtilsTableData::GetIntListFromCache("absent").empty());
  // Written as raw text, so the map reader is tested on its own without its writer.
  engine().store().SetString("map", "0,9|");
  EXPECT_EQ(UtilsTableData::GetIntIntDatasFromCache("map").Get(0), 9);
  EXPECT_TRUE(UtilsTableData::GetIntIntDatasFromCache("").empty());
}

TEST(UtilsTimeTest, Texts) {
  // Minutes do not roll over into hours: 3600 seconds is "60:00". A negative time counts as zero.
  const std::pair<int, const char*> mmss[] = {{0, "00:00"},   {65, "01:05"},   {599, "09:59"},
                                              {600, "10:00"}, {3600, "60:00"}, {-1, "00:00"}};
  for (auto [s, t] : mmss) EXPECT_EQ(UtilsTime::GetMMSSString(s), t) << s;
  // 3661 = 3600 + 60 + 1 gives "01:01:01". A negative time falls back to the short "00:00",
  // without an hours field.
  const std::pair<int, const char*> hhmmss[] = {
      {59, "00:00:59"}, {3661, "01:01:01"}, {36000, "10:00:00"}, {-5, "00:00"}, {3599, "00:59:59"}};
  for (auto [s, t] : hhmmss) EXPECT_EQ(UtilsTime::GetHHMMSSString(s), t) << s;
}

TEST(UtilsTimeTest, NowCountsSecondsSinceYearOne) {
  // 1970-01-01 is 62,135,596,800 seconds after 0001-01-01.
  EXPECT_EQ(UtilsTime::SecondsFromUnix(0, 0), 62135596800LL);
  // The second argument is the zone offset in seconds and is simply added: one day plus one hour
  // past the epoch.
  EXPECT_EQ(UtilsTime::SecondsFromUnix(86400, 3600), 62135596800LL + 86400 + 3600);
  const std::int64_t now = UtilsTime::GetNowSecond();
  const std::int64_t unixNow = static_cast<std::int64_t>(std::time(nullptr));
  // GetNowSecond may include the local offset while time() is UTC, so up to 14 hours of difference
  // is allowed, plus 5 seconds for the gap between the two clock readings.
  EXPECT_LE(std::llabs(now - UtilsTime::SecondsFromUnix(unixNow, 0)), 14 * 3600 + 5);  // within any zone offset
}

TEST(UtilsNumberTest, FormatNumber) {
  // The K form starts above 1000, not at it, and cuts instead of rounding: 25999 / 1000 gives 25.
  const std::pair<int, const char*> cases[] = {{1000, "1000"}, {1001, "1K"}, {25999, "25K"}, {-7, "-7"}, {0, "0"}};
  for (auto [n, t] : cases) EXPECT_EQ(UtilsNumber::GetFormatNumber(n), t) << n;
}

// A miss yields the type's zero value: a bad index, an absent key and a null collection all return
// 0. The calls with nullptr spell out <int> because the element type cannot be deduced from it.
TEST(UtilsCollectionsTest, LookupsNeverFail) {
  const std::vector<int> v{4, 5, 6};
  EXPECT_EQ(UtilsCollections::GetByIndex(&v, -1), 0);
  EXPECT_EQ(UtilsCollections::GetByIndex(&v, 3), 0);
  EXPECT_EQ(UtilsCollections::GetByIndex(&v, 2), 6);
  EXPECT_EQ(UtilsCollections::GetByIndex<int>(nullptr, 0), 0);
  const std::map<std::string, int> m{{"a", 1}};
  EXPECT_EQ(UtilsCollections::GetByKey(&m, std::string("b")), 0);
  EXPECT_EQ(UtilsCollections::GetByKey(&m, std::string("a")), 1);
  EXPECT_EQ(UtilsCollections::DicToList(&m), std::vector<int>{1});
  EXPECT_TRUE(UtilsCollections::GetSortIntArray(-3).empty());
  EXPECT_EQ(UtilsCollections::GetSortIntArray(3), (std::vector<int>{0, 1, 2}));
  // Takes the first n elements; a length past the end gives the whole list and a negative one an
  // empty list.
  EXPECT_EQ(UtilsCollections::InciseArray(&v, 2), (std::vector<int>{4, 5}));
  EXPECT_EQ(UtilsCollections::InciseArray(&v, 9), v);
  EXPECT_TRUE(UtilsCollections::InciseArray(&v, -1).empty());
  int sum = 0;
  // The callback gets the element and its index: 4*0 + 5*1 + 6*2 = 17.
  UtilsCollections::ListDoSomething(&v, [&](int x, int i) { sum += x * i; });
  EXPECT_EQ(sum, 5 + 12);
  // A null list must not call back at all, or sum would turn to -1.
  UtilsCollections::ListDoSomething<int>(nullptr, [&](int, int) { sum = -1; });
  EXPECT_EQ(sum, 17);
}

TEST(UtilsCollectionsTest, ShuffleKeepsTheElements) {
  std::vector<int> v = UtilsCollections::GetSortIntArray(20);
  // Shuffles in place and returns the same vector, as the address check shows. The order itself is
  // not tested, since a random shuffle may by chance leave it unchanged; sorting a copy proves
  // that no element was lost or doubled.
  auto& same = UtilsCollections::getRandomFromArray(v);
  EXPECT_EQ(&same, &v);
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, UtilsCollections::GetSortIntArray(20));
}

}  // namespace
