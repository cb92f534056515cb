#include "game/puzzle/model/LevelShareCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelRules.h"
#include "tests/support/LevelRecords.h"

namespace {

__extension__ using U128 = unsigned __int128;

constexpr std::string_view kAlphabet = LevelShareCode::kAlphabet;

// The cars of a level as the cells they cover, the main car marked: what makes two boards the
// same puzzle, whatever the cars' order, facing and looks.
std::set<std::tuple<int, int, int, bool, bool>> Runs(const CarDataList& level) {
  std::set<std::tuple<int, int, int, bool, bool>> runs;
  for (const CarData& car : level.list) {
    const Cell topLeft =
        LevelRules::TopLeftFromAnchor({static_cast<int>(car.pos.x), static_cast<int>(car.pos.y)}, car.size, car.dir);
    runs.emplace(topLeft.x, topLeft.y, car.size, LevelRules::IsHorizontal(car.dir), LevelRules::IsMainCar(car));
  }
  return runs;
}

CarDataList Board(const std::string& text) {
  std::string error;
  const std::optional<CarDataList> level = BoardText::Parse(text, &error);
  EXPECT_TRUE(level) << text << ": " << error;
  return level.value_or(CarDataList{});
}

// The code of `body` (version character and board) with its check character, as the format
// describes it: the weighted sum of all characters, places counted from 1, a multiple of 29.
std::string WithCheck(const std::string& body) {
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) sum += static_cast<int>(i + 1) * LevelShareCode::ValueOf(body[i]);
  for (std::size_t v = 0; v < kAlphabet.size(); ++v) {
    if ((sum + static_cast<int>(body.size() + 1) * static_cast<int>(v)) % 29 == 0) return body + kAlphabet[v];
  }
  return body;
}

// A code written from the format's parts directly (side, the main car's column, the values of the
// cells in reading order that nothing covers yet: 0 empty, 1/2 across, 3/4 down), legal or not.
std::string RawCode(int side, int mainLeft, const std::vector<int>& cellValues) {
  U128 n = 0;
  for (auto it = cellValues.rbegin(); it != cellValues.rend(); ++it) n = n * 5 + static_cast<unsigned>(*it);
  n = (n * static_cast<unsigned>(side - 2) + static_cast<unsigned>(mainLeft)) * 3 + static_cast<unsigned>(side - 4);
  std::string payload;
  for (U128 m = n + 1; m != 0;) {
    unsigned d = static_cast<unsigned>(m % 29);
    m /= 29;
    if (d == 0) {
      d = 29;
      m -= 1;
    }
    payload.insert(payload.begin(), kAlphabet[d - 1]);
  }
  return WithCheck(std::string(1, LevelShareCode::kVersion) + payload);
}

// Cell values: empty up to the `index`th free cell, which holds `value`.
std::vector<int> OneCarAt(int index, int value) {
  std::vector<int> values(static_cast<std::size_t>(index + 1), 0);
  values.back() = value;
  return values;
}

// A board of a random main car and random cars added until `misses` tries in a row find no room:
// sparse for a few, full for many.
CarDataList DenseBoard(int side, std::mt19937& random, int misses = 200) {
  CarDataList level;
  level.wh = side;
  std::vector<bool> taken(static_cast<std::size_t>(side * side), false);
  auto place = [&](int x, int y, int size, bool horizontal) {
    for (int k = 0; k < size; ++k) {
      const int cx = horizontal ? x + k : x;
      const int cy = horizontal ? y : y + k;
      if (cx >= side || cy >= side || taken[static_cast<std::size_t>(cy * side + cx)]) return false;
    }
    for (int k = 0; k < size; ++k)
      taken[static_cast<std::size_t>((horizontal ? y : y + k) * side + (horizontal ? x + k : x))] = true;
    const Cell anchor = LevelRules::AnchorFromTopLeft({x, y}, size, horizontal ? 1 : 3);
    level.list.push_back(test::CarOf(size, {float(anchor.x), float(anchor.y)},
                                     level.list.empty() ? 1
                                     : size == 2        ? 2
                                                        : 1,
                                     horizontal ? 1 : 3));
    return true;
  };
  place(static_cast<int>(random() % static_cast<unsigned>(side - 2)), LevelRules::ExitCell(side).y, 2, true);
  for (int missed = 0; missed < misses;) {
    const bool placed = place(static_cast<int>(random() % static_cast<unsigned>(side)),
                              static_cast<int>(random() % static_cast<unsigned>(side)),
                              2 + static_cast<int>(random() % 2), random() % 2 == 0);
    missed = placed ? 0 : missed + 1;
  }
  return level;
}

// Reads the code back and checks that it gives the board of `level` in board-text form and
// encodes to itself.
void ExpectRoundTrip(const CarDataList& level, const std::string& code) {
  const ShareCodeRead read = LevelShareCode::Decode(code);
  ASSERT_TRUE(read.level) << code << ": " << read.error;
  EXPECT_EQ(read.problem, ShareCodeRead::Problem::None);
  EXPECT_EQ(Runs(*read.level), Runs(level)) << code;
  // Cars in board-text order, facing Right or Down, looks in turn.
  EXPECT_EQ(*read.level, Board(BoardText::Format(level, "/"))) << code;
  EXPECT_EQ(LevelShareCode::Encode(*read.level), code);
}

TEST(LevelShareCodeTest, EveryShippedLevelReadsBackFromItsCodeWithinTheLengthLimit) {
  const CatalogueRead read =
      LevelCodec::ReadFile(std::filesystem::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "models.txt");
  ASSERT_TRUE(read.error.empty()) << read.error;
  ASSERT_GE(read.models.cps.size(), 1000u);
  std::set<std::string> codes;
  std::set<std::string> boards;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < read.models.cps.size(); ++i) {
    SCOPED_TRACE("index " + std::to_string(i));
    const CarDataList& level = read.models.cps[i];
    std::string error;
    const std::string code = LevelShareCode::Encode(level, &error);
    ASSERT_FALSE(code.empty()) << error;
    EXPECT_GE(code.size(), static_cast<std::size_t>(LevelShareCode::kMinLength));
    EXPECT_LE(code.size(), static_cast<std::size_t>(LevelShareCode::kMaxLength));
    longest = std::max(longest, code.size());
    ExpectRoundTrip(level, code);
    // Typed in small letters with blanks around it: the same board.
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    const ShareCodeRead again = LevelShareCode::Decode(" " + lower + "\n");
    ASSERT_TRUE(again.level) << again.error;
    EXPECT_EQ(Runs(*again.level), Runs(level));
    codes.insert(code);
    boards.insert(BoardText::Format(level, "/"));
  }
  // One code per board: different boards never share one.
  EXPECT_EQ(codes.size(), boards.size());
  EXPECT_LE(LevelShareCode::kMaxLength, 24);
  RecordProperty("longest", static_cast<int>(longest));
}

TEST(LevelShareCodeTest, KnownBoardsKeepTheirCodes) {
  // Codes are sent between players and kept: the same board must give the same code in every
  // build. Facing and looks do not change a code.
  struct Case {
    const char* board;
    const char* code;
  };
  const Case cases[] = {
      {"..../AA../..../....", "A29"},
      {"..B./AAB./..../....", "AGHJ"},
      {"..B.../..B.../AAB.../..CCCD/.....D/......", "A357GC7T2MBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    const CarDataList level = Board(c.board);
    EXPECT_EQ(LevelShareCode::Encode(level), c.code);
    ExpectRoundTrip(level, c.code);
    CarDataList turned = level;
    for (CarData& car : turned.list) {
      if (!LevelRules::IsMainCar(car)) {
        const Cell topLeft = LevelRules::TopLeftFromAnchor({int(car.pos.x), int(car.pos.y)}, car.size, car.dir);
        car.dir = LevelRules::IsHorizontal(car.dir) ? 0 : 2;  // Left or Up: anchored at the top-left
        car.pos = {float(topLeft.x), float(topLeft.y)};
        car.id = car.size == 2 ? 8 : 4;
      }
    }
    std::reverse(turned.list.begin(), turned.list.end());
    EXPECT_EQ(LevelShareCode::Encode(turned), c.code);
  }
}

TEST(LevelShareCodeTest, NoBoardOfAnySideNeedsALongerCode) {
  // The bound of the header, in numbers: a board of side 6 is a number below 3 * 4 * 5^33, and
  // codes of at most 17 board characters stand for more numbers than that (16 would not do).
  U128 boards = 3 * 4;
  for (int i = 0; i < 33; ++i) boards *= 5;
  U128 upTo16 = 0;
  U128 power = 1;
  for (int l = 1; l <= 16; ++l) upTo16 += (power *= 29);
  const U128 upTo17 = upTo16 + power * 29;
  EXPECT_GT(boards, upTo16);
  EXPECT_GE(upTo17, boards);
  EXPECT_EQ(LevelShareCode::kMaxLength, 1 + 17 + 1);

  // Every board of each side with up to two cars besides the main car (the largest numbers are
  // those with a car on one of the last cells and little before it), and dense boards filled with
  // cars until none fits: all within the limit, and the limit is reached.
  std::size_t longest = 0;
  auto tryBoard = [&](const CarDataList& level) {
    const std::string code = LevelShareCode::Encode(level);
    if (code.empty()) return;  // an overlap: not a board
    ASSERT_LE(code.size(), static_cast<std::size_t>(LevelShareCode::kMaxLength)) << BoardText::Format(level, "/");
    longest = std::max(longest, code.size());
    const ShareCodeRead read = LevelShareCode::Decode(code);
    ASSERT_TRUE(read.level) << code << ": " << read.error;
    ASSERT_EQ(Runs(*read.level), Runs(level)) << code;
  };
  for (int side = LevelRules::kMinSide; side <= LevelRules::kMaxSide; ++side) {
    const int exitRow = LevelRules::ExitCell(side).y;
    std::vector<CarData> placements;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        for (int size = 2; size <= 3; ++size) {
          if (x + size <= side)
            placements.push_back(test::CarOf(size, {float(x + size - 1), float(y)}, size == 2 ? 2 : 1, 1));
          if (y + size <= side)
            placements.push_back(test::CarOf(size, {float(x), float(y + size - 1)}, size == 2 ? 2 : 1, 3));
        }
      }
    }
    for (int mainLeft = 0; mainLeft + 2 < side; ++mainLeft) {
      CarDataList base;
      base.wh = side;
      base.list.push_back(CarData{2, {float(mainLeft + 1), float(exitRow)}, 1, 1});
      tryBoard(base);
      for (std::size_t a = 0; a < placements.size(); ++a) {
        CarDataList one = base;
        one.list.push_back(placements[a]);
        tryBoard(one);
        for (std::size_t b = a + 1; b < placements.size(); ++b) {
          CarDataList two = one;
          two.list.push_back(placements[b]);
          tryBoard(two);
        }
      }
    }
    std::mt19937 random(static_cast<unsigned>(side));
    for (int n = 0; n < 2000; ++n) tryBoard(DenseBoard(side, random));
  }
  // Every cell taken.
  tryBoard(Board("BBCCDD/EEFFGG/AAHHII/JJKKMM/NNPPQQ/RRSSTT"));
  tryBoard(Board("BCDEFG/BCDEFG/AAHHHJ/KMNPQJ/KMNPQR/SSSTTR"));
  EXPECT_EQ(longest, static_cast<std::size_t>(LevelShareCode::kMaxLength));
}

TEST(LevelShareCodeTest, TheCheckCharacterCatchesEveryChangedCharacterAndEverySwap) {
  // Codes of every length the boards give, from the shortest to the longest.
  std::vector<std::string> codes = {"A29", "AGHJ", RawCode(6, 3, OneCarAt(32, 1))};
  std::mt19937 random(7);
  for (int n = 0; n < 90; ++n) codes.push_back(LevelShareCode::Encode(DenseBoard(4 + n % 3, random, 1 + n % 5)));
  std::set<std::size_t> lengths;
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(LevelShareCode::Decode(code).level) << LevelShareCode::Decode(code).error;
    lengths.insert(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
      for (char other : kAlphabet) {
        if (other == code[i]) continue;
        std::string changed = code;
        changed[i] = other;
        const ShareCodeRead read = LevelShareCode::Decode(changed);
        ASSERT_EQ(read.problem, ShareCodeRead::Problem::Check) << changed << ": " << read.error;
        EXPECT_FALSE(read.level);
      }
      for (std::size_t j = i + 1; j < code.size(); ++j) {
        if (code[i] == code[j]) continue;
        std::string swapped = code;
        std::swap(swapped[i], swapped[j]);
        ASSERT_EQ(LevelShareCode::Decode(swapped).problem, ShareCodeRead::Problem::Check) << swapped;
      }
    }
  }
  EXPECT_TRUE(lengths.count(3) && lengths.count(static_cast<std::size_t>(LevelShareCode::kMaxLength)));
}

TEST(LevelShareCodeTest, ABadCodeIsRefusedWithOneLineSayingWhy) {
  using Problem = ShareCodeRead::Problem;
  const std::string good = LevelShareCode::Encode(Board("..B./AAB./..../...."));
  std::string changed = good;
  changed[1] = changed[1] == 'Z' ? 'Y' : 'Z';
  struct Case {
    std::string code;
    Problem problem;
    const char* reason;
  };
  const Case cases[] = {
      {"", Problem::Length, "a level code has 3 to 24 characters; this one has 0"},
      {"  \n", Problem::Length, "this one has 0"},
      {"A2", Problem::Length, "a level code has 3 to 24 characters; this one has 2"},
      {std::string(25, 'A'), Problem::Length, "this one has 25"},
      {"A2O5", Problem::Character, "character 3 is 'O', which codes do not use"},
      {"A21l", Problem::Character, "character 3 is '1'"},
      {"AGlJ", Problem::Character, "character 3 is 'l'"},
      {"AG-HJ", Problem::Character, "character 3 is '-'"},
      {"AG HJ", Problem::Character, "character 3 is the byte 0x20"},
      {std::string("AG\0J", 4), Problem::Character, "character 3 is the byte 0x00"},
      {"AG\xC3\x96J", Problem::Character, "character 3 is the byte 0xC3"},
      {changed, Problem::Check, "the check character does not match"},
      {WithCheck("B" + good.substr(1, good.size() - 2)), Problem::Version,
       "the code is of version 'B', which this game does not read (it reads version 'A')"},
      {WithCheck("A" + std::string(19, '2')), Problem::Length,
       "a code of version 'A' has at most 19 characters; this one has 21"},
      // A car across from the last column of the top row.
      {RawCode(6, 0, {0, 0, 0, 0, 0, 1}), Problem::Board,
       "not a legal board: car 1 (size 2, id 2) covers (6, 0), outside the board of side 6"},
      // A truck down from the bottom row's first cell.
      {RawCode(5, 0, OneCarAt(18, 4)), Problem::Board,
       "not a legal board: car 1 (size 3, id 1) covers (0, 5), outside the board of side 5"},
      // A car down from (1, 0), then a car across from (0, 1) onto its lower cell.
      {RawCode(6, 0, {0, 3, 0, 0, 0, 0, 1}), Problem::Board,
       "not a legal board: car 2 (size 2, id 3) overlaps car 1 at (1, 1)"},
      // Fifteen cars across on a board of side 4, which has room for seven.
      {RawCode(4, 0, std::vector<int>(15, 1)), Problem::Board,
       "not a legal board: the code goes on past the last cell of a board of side 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const ShareCodeRead read = LevelShareCode::Decode(c.code);
    EXPECT_FALSE(read.level);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
  }
}

TEST(LevelShareCodeTest, OnlyABoardAPlayerCanStartFromHasACode) {
  struct Case {
    CarDataList level;
    const char* reason;
  };
  const CarDataList good = Board("..B./AAB./..../....");
  auto with = [&](auto change) {
    CarDataList level = good;
    change(level);
    return level;
  };
  const Case cases[] = {
      {with([](CarDataList& l) { l.wh = 7; }), "board side 7 is not one the game shows"},
      {with([](CarDataList& l) {
         l.list[1].pos = {1, 1};
       }),
       "overlaps car 0 at (1, 1)"},
      {with([](CarDataList& l) {
         l.list[1].pos = {4, 1};
       }),
       "outside the board of side 4"},
      {with([](CarDataList& l) { l.list.erase(l.list.begin()); }), "no main car (size 2, id 1)"},
      {with([](CarDataList& l) {
         l.list[1] = CarData{2, {3, 3}, 1, 1};
       }),
       "2 main cars"},
      {with([](CarDataList& l) { l.list[0].dir = 0; }), "it must face Right (1) to reach the exit"},
      {with([](CarDataList& l) {
         l.list[0].pos = {1, 3};
       }),
       "the main car is on row 3; it must be on the exit row 1"},
      {with([](CarDataList& l) {
         l.list[0].pos = {3, 1};
         l.list.pop_back();
       }),
       "the main car starts on the exit cell (3, 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string error;
    EXPECT_EQ(LevelShareCode::Encode(c.level, &error), "");
    EXPECT_EQ(error.rfind("not a legal board: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Stored steps are not part of the board.
  CarDataList solved = good;
  solved.steps = {SolveData{1, 2, 3}, SolveData{0, 3, 1}};
  EXPECT_EQ(LevelShareCode::Encode(solved), LevelShareCode::Encode(good));
}

}  // namespace
