// What the store tells the host of its data folder (a browser page copies the folder to
// IndexedDB after each durable write) and what the host may decide for it (only one tab writes).
#include "engine/core/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("datafolder");
    eng::SetDataFolderWrittenHook([this] { ++written_; });
  }
  void TearDown() override {
    eng::SetDataFolderWrittenHook(nullptr);
    eng::SetDataFolderOursHook(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  int written_ = 0;
};

TEST_F(DataFolderTest, EveryDurableWriteOfAFileStoreIsToldAndNothingElse) {
  eng::KeyValueStore store(dir_ / "store.db");
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_EQ(written_, 0) << "opening writes nothing the host must keep";
  struct Step {
    const char* what;
    std::function<bool()> run;
    int told;
  };
  const Step steps[] = {
      {"an int", [&] { return store.SetInt("coins", 5); }, 1},
      {"a string", [&] { return store.SetString("name", "zemlo"); }, 2},
      {"a float", [&] { return store.SetFloat("volume", 0.5f); }, 3},
      {"a read", [&] { return store.GetInt("coins") == 5; }, 3},
      {"a delete", [&] { return store.DeleteKey("name"); }, 4},
      {"deleting everything", [&] { return store.DeleteAll(); }, 5},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(s.run()) << s.what;
    EXPECT_EQ(written_, s.told) << "after " << s.what;
  }

  eng::KeyValueStore memory;
  memory.SetInt("coins", 1);
  EXPECT_EQ(written_, 5) << "a store in memory has nothing to keep";
}

TEST_F(DataFolderTest, AFolderTheHostSaysIsNotOursIsReadButNeverWritten) {
  {
    eng::KeyValueStore first(dir_ / "store.db");
    ASSERT_TRUE(first.SetInt("coins", 7));
  }
  written_ = 0;
  eng::SetDataFolderOursHook([] { return false; });
  {
    eng::KeyValueStore second(dir_ / "store.db");
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_NE(second.Problem().find("in use by another copy"), std::string::npos) << second.Problem();
    EXPECT_EQ(second.GetInt("coins"), 7) << "the progress so far is shown";
    EXPECT_TRUE(second.SetInt("coins", 99));
    EXPECT_EQ(written_, 0);
  }
  eng::SetDataFolderOursHook(nullptr);
  eng::KeyValueStore again(dir_ / "store.db");
  EXPECT_TRUE(again.IsPersistent());
  EXPECT_EQ(again.GetInt("coins"), 7) << "what the other tab did went nowhere";
}

}  // namespace
