#include <gtest/gtest.h>

#include "game/puzzle/model/StateTable.h"

namespace {

// Packed states differ in a few low bits; many of them must survive growing from a tiny table.
TEST(StateTableTest, KeepsEveryStateAndItsNumberThroughGrowth) {
  StateTable table(2);
  StateSet set(2);
  for (std::uint32_t i = 0; i < 5000; ++i) {
    const std::uint64_t key = std::uint64_t{i} * 8;
    EXPECT_TRUE(table.Insert(key, i).second);
    EXPECT_TRUE(set.Insert(key));
  }
  EXPECT_EQ(table.Insert(8 * 17, 99), std::make_pair(std::uint32_t{17}, false));
  EXPECT_FALSE(set.Insert(8 * 17));
  EXPECT_EQ(table.size(), 5000u);
  EXPECT_EQ(set.size(), 5000u);
  for (std::uint32_t i = 0; i < 5000; i += 37) {
    EXPECT_EQ(table.Find(std::uint64_t{i} * 8), i);
    EXPECT_TRUE(set.Contains(std::uint64_t{i} * 8));
  }
  EXPECT_EQ(table.Find(3), StateTable::kNone);
  EXPECT_FALSE(set.Contains(3));
  table.Clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.Find(0), StateTable::kNone);
}

// One table serves search after search: emptying it must forget every key at once, also after
// it was made larger, and the next filling must number its keys afresh.
TEST(StateTableTest, ClearForgetsEverythingAndReserveKeepsWhatIsThere) {
  StateTable table(4);
  for (std::uint32_t round = 0; round < 3; ++round) {
    for (std::uint32_t i = 0; i < 300; ++i) {
      EXPECT_TRUE(table.Insert(std::uint64_t{i} * 8 + round, i).second);
    }
    table.Reserve(20000);
    EXPECT_EQ(table.size(), 300u);
    EXPECT_EQ(table.Find(std::uint64_t{299} * 8 + round), 299u);
    table.Clear();
    EXPECT_EQ(table.size(), 0u);
    for (std::uint32_t i = 0; i < 300; i += 13) EXPECT_EQ(table.Find(std::uint64_t{i} * 8 + round), StateTable::kNone);
  }
}

}  // namespace
