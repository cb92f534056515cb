// The player's own levels on a store of their own: kept the moment they are added, read back by a
// new store on the same file, renamed, won and deleted; the entry's lines that do not read are
// left out without losing the others, and the catalogue's progress keys are never written.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/MyLevels.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class MyLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("mylevels"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / "store.db"; }
  fs::path dir_;
};

TEST_F(MyLevelsTest, LevelsAreKeptAtOnceAndReadBackByANewStore) {
  {
    eng::KeyValueStore store(File());
    MyLevels mine(store);
    EXPECT_EQ(mine.Add("a357gc7t2mbb", 7), 0);
    EXPECT_EQ(mine.Add("A4W", 1), 1);
    // The same code (in either case) is the same level.
    EXPECT_EQ(mine.Add("A357GC7T2MBB", 7), 0);
    EXPECT_EQ(mine.Find("a4w"), 1);
    EXPECT_TRUE(mine.RecordWin(0, 9, 2));
    EXPECT_TRUE(mine.RecordWin(0, 7, 3));
    EXPECT_FALSE(mine.RecordWin(0, 8, 1));  // neither a better best nor more stars
    EXPECT_TRUE(mine.Rename(1));
  }
  eng::KeyValueStore store(File());
  MyLevels mine(store);
  ASSERT_EQ(mine.Count(), 2);
  const MyLevel& first = *mine.Get(0);
  EXPECT_EQ(first.code, "A357GC7T2MBB");
  EXPECT_EQ(first.par, 7);
  EXPECT_EQ(first.best, 7);
  EXPECT_EQ(first.stars, 3);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.name, "");
  EXPECT_EQ(mine.Get(1)->name, MyLevels::NameKeys().front());
  EXPECT_EQ(mine.Get(1)->number, 2);
  // Only the list's own entry is in the store.
  EXPECT_FALSE(store.HasKey("passed"));
}

TEST_F(MyLevelsTest, RenameCyclesDeleteAndUpdateStartTheLevelAgain) {
  eng::KeyValueStore store(File());
  MyLevels mine(store);
  ASSERT_EQ(mine.Add("A4W", 1), 0);
  ASSERT_EQ(mine.Add("A357GC7T2MBB", 7), 1);
  const auto& names = MyLevels::NameKeys();
  for (const std::string& name : names) {
    ASSERT_TRUE(mine.Rename(0));
    EXPECT_EQ(mine.Get(0)->name, name);
  }
  ASSERT_TRUE(mine.Rename(0));
  EXPECT_EQ(mine.Get(0)->name, "");  // back to "My level 1"
  ASSERT_TRUE(mine.RecordWin(1, 7, 3));
  EXPECT_TRUE(mine.Update(1, "A5XY", 4));
  EXPECT_EQ(mine.Get(1)->best, 0);
  EXPECT_EQ(mine.Get(1)->stars, 0);
  EXPECT_EQ(mine.Get(1)->par, 4);
  EXPECT_TRUE(mine.Delete(0));
  EXPECT_FALSE(mine.Delete(5));
  EXPECT_FALSE(mine.Rename(-1));
  ASSERT_EQ(mine.Count(), 1);
  // Numbers go on from the highest kept, so no two levels share a default name.
  EXPECT_EQ(mine.Add("A6ZZ", 3), 1);
  EXPECT_EQ(mine.Get(1)->number, 3);
  MyLevels again(store);
  EXPECT_EQ(again.List(), mine.List());
}

TEST_F(MyLevelsTest, LinesThatDoNotReadAreLeftOut) {
  const std::vector<MyLevel> read = MyLevels::Read(
      "A4W|1|0|0|1|\n"
      "broken line\n"
      "A5X|x|0|0|2|\n"
      "|3|0|0|3|\n"
      "A6Y|5|6|2|4|晨雾街\n"
      "A7Z|5|6|2|5|a|b\n");
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].code, "A4W");
  EXPECT_EQ(read[1].name, "晨雾街");
  EXPECT_EQ(read[1].best, 6);
  EXPECT_EQ(read[2].name, "a|b");
  EXPECT_EQ(MyLevels::Read(MyLevels::Write(read)), read);
}

}  // namespace
