// Packs of the level catalogue on small made-up catalogues: runs of one side cut into packs, cuts
// on par steps, tiers from the median par, numbers only where a name repeats, and the ranges always
// covering the catalogue in order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/puzzle/LevelPacks.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/model/CarDataList.h"

// Packs read in a failure message.
void PrintTo(const LevelPack& p, std::ostream* os) {
  *os << "{first " << p.first << ", count " << p.count << ", side " << p.side << ", tier "
      << static_cast<int>(p.tier) << ", number " << p.number << "}";
}

namespace {

// `count` levels of board side `side`, each with a stored solution of `par` moves.
struct Levels {
  int count, side, par;
};

std::vector<CarDataList> Catalogue(const std::vector<Levels>& runs) {
  std::vector<CarDataList> out;
  for (const Levels& r : runs)
    for (int i = 0; i < r.count; ++i) {
      CarDataList cp;
      cp.wh = r.side;
      cp.steps.resize(static_cast<std::size_t>(r.par));
      out.push_back(cp);
    }
  return out;
}

LevelPack P(int first, int count, int side, LevelTier tier, int number = 0) {
  return LevelPack{first, count, side, tier, number};
}

struct PackCase {
  const char* what;
  std::vector<Levels> catalogue;
  std::vector<LevelPack> packs;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.what; }

class LevelPacksCaseTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(LevelPacksCaseTest, PacksOfTheCatalogue) {
  const PackCase& c = GetParam();
  EXPECT_EQ(LevelPacks::Make(Catalogue(c.catalogue)), c.packs) << c.what;
}

using T = LevelTier;
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPacksCaseTest,
    ::testing::Values(
        PackCase{"no levels, no packs", {}, {}},
        PackCase{"one short run is one pack", {{4, 4, 2}}, {P(0, 4, 4, T::Easy)}},
        PackCase{"each side its own pack", {{12, 4, 3}, {12, 5, 12}}, {P(0, 12, 4, T::Easy), P(12, 12, 5, T::Medium)}},
        // Runs shorter than the smallest pack never stand alone: they join the pack before them,
        // or the one after them at the start; the pack takes the side most of its levels have.
        PackCase{"a short run at the start joins the next", {{3, 4, 2}, {30, 6, 25}}, {P(0, 33, 6, T::Hard)}},
        PackCase{"a short run at the end joins the last", {{30, 6, 25}, {3, 4, 2}}, {P(0, 33, 6, T::Hard)}},
        PackCase{"a short run between joins the one before",
                 {{20, 5, 10}, {2, 4, 2}, {20, 6, 40}},
                 {P(0, 22, 5, T::Medium), P(22, 20, 6, T::Legend)}},
        // 250 levels: three packs, cut near 83 and 167; the first cut moves onto the par step at 88,
        // the second finds no step within a tenth of the pack size and stays.
        PackCase{"cuts move onto a par step nearby",
                 {{88, 6, 29}, {162, 6, 31}},
                 {P(0, 88, 6, T::Hard), P(88, 79, 6, T::Expert, 1), P(167, 83, 6, T::Expert, 2)}},
        PackCase{"a step too far away leaves the cut where it was",
                 {{60, 6, 29}, {140, 6, 31}},
                 {P(0, 100, 6, T::Hard), P(100, 100, 6, T::Expert)}},
        // Numbers count the packs of one side and tier in order; other names have none.
        PackCase{"repeated names are numbered",
                 {{150, 6, 34}, {50, 5, 34}, {150, 6, 34}},
                 {P(0, 75, 6, T::Master, 1), P(75, 75, 6, T::Master, 2), P(150, 50, 5, T::Master),
                  P(200, 75, 6, T::Master, 3), P(275, 75, 6, T::Master, 4)}},
        // The tier of each pack comes from the median par of its levels.
        PackCase{"tier from the median par",
                 {{4, 4, 1}, {3, 4, 6}, {3, 4, 7}},
                 {P(0, 10, 4, T::Easy)}},
        PackCase{"levels without a solution count as par 0", {{12, 5, 0}}, {P(0, 12, 5, T::Easy)}}));

TEST(LevelPacksTest, TiersByMedianPar) {
  const struct {
    int par;
    LevelTier tier;
  } cases[] = {{0, T::Easy},    {6, T::Easy},    {7, T::Medium}, {15, T::Medium}, {16, T::Hard},
               {30, T::Hard},   {31, T::Expert}, {33, T::Expert}, {34, T::Master}, {36, T::Master},
               {37, T::Legend}, {90, T::Legend}};
  for (const auto& c : cases) EXPECT_EQ(LevelPacks::TierOf(c.par), c.tier) << "median par " << c.par;
}

// Whatever the catalogue, the packs are contiguous, in order, cover it exactly and stay few.
TEST(LevelPacksTest, PacksCoverAnyCatalogueInOrder) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    std::vector<Levels> runs;
    const int parts = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < parts; ++k)
      runs.push_back({1 + static_cast<int>(rng() % (round < 20 ? 40 : 400)), 4 + static_cast<int>(rng() % 3),
                      static_cast<int>(rng() % 50)});
    const std::vector<CarDataList> cat = Catalogue(runs);
    const std::vector<LevelPack> packs = LevelPacks::Make(cat);
    ASSERT_FALSE(packs.empty());
    int next = 0;
    for (const LevelPack& p : packs) {
      ASSERT_EQ(p.first, next) << "round " << round;
      ASSERT_GT(p.count, 0) << "round " << round;
      next = p.end();
    }
    EXPECT_EQ(next, static_cast<int>(cat.size())) << "round " << round;
    // Every run of one side is at least the smallest pack, so few packs come of it.
    EXPECT_LE(static_cast<int>(packs.size()), static_cast<int>(cat.size()) / LevelPacks::kMinPack + 1);
  }
}

TEST(LevelPacksTest, AHugeCatalogueKeepsTheStripShort) {
  const std::vector<CarDataList> cat = Catalogue({{60000, 6, 30}, {40000, 6, 40}});
  const std::vector<LevelPack> packs = LevelPacks::Make(cat);
  EXPECT_LE(static_cast<int>(packs.size()), LevelPacks::kMaxPacks + 1);
  EXPECT_EQ(packs.back().end(), 100000);
}

TEST(LevelPacksTest, PackOfALevel) {
  const std::vector<LevelPack> packs = {P(0, 43, 4, T::Easy), P(43, 60, 5, T::Medium), P(103, 100, 6, T::Hard)};
  const struct {
    int level, pack;
  } cases[] = {{0, 0}, {42, 0}, {43, 1}, {102, 1}, {103, 2}, {202, 2}, {203, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(LevelPacks::PackOf(packs, c.level), c.pack) << "level " << c.level;
  EXPECT_EQ(LevelPacks::PackOf({}, 0), -1);
}

TEST(LevelPacksTest, NamesCarryTheSideTheTierWordAndTheNumber) {
  auto en = [](const std::string& key) {
    if (key == "专家") return std::string("Expert");
    if (key == "简单") return std::string("Easy");
    return key;
  };
  EXPECT_EQ(LevelPacks::Name(P(0, 100, 6, T::Expert, 2), en), "6\xC3\x97" "6 Expert 2");
  EXPECT_EQ(LevelPacks::Name(P(0, 43, 4, T::Easy), en), "4\xC3\x97" "4 Easy");
  EXPECT_EQ(LevelPacks::Name(P(0, 43, 5, T::Legend), en), "5\xC3\x97" "5 传奇") << "a missing word shows its key";
}

TEST(LevelPacksTest, ThousandsAreGrouped) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1204, "1,204"}, {3009, "3,009"},
               {300000, "300,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
  for (const auto& c : cases) EXPECT_EQ(LevelPacks::Thousands(c.n), c.text);
}

TEST(LevelPacksTest, TheLevelSelectOpensAtTheNextLevelElseTheFirstShortOfFullStars) {
  const int full = LevelScore::kMaxStars;
  EXPECT_EQ(LevelPacks::FocusLevel(0, {}, 10, full), 0) << "a fresh start";
  EXPECT_EQ(LevelPacks::FocusLevel(57, {3, 3, 1}, 100, full), 57) << "the next level to play";
  EXPECT_EQ(LevelPacks::FocusLevel(-1, {3, 3, 2, 1}, 4, full), 2) << "all passed: the first short of three stars";
  EXPECT_EQ(LevelPacks::FocusLevel(-1, {3, 3}, 4, full), 2) << "a level with no stars stored";
  EXPECT_EQ(LevelPacks::FocusLevel(-1, {3, 3, 3}, 3, full), 0) << "every star won: the top";
  EXPECT_EQ(LevelPacks::FocusLevel(-1, {}, 0, full), -1) << "no levels";
  EXPECT_EQ(LevelPacks::FocusLevel(12, {}, 5, full), 0) << "a next level past a shorter catalogue";
}

}  // namespace
