/*
 * Checks where AssetsManager finds a resource, using two real folders: the shipped root, and the
 * resources folder in the data directory. SetUp writes x/both into both with different texts and
 * a/b/c into the second alone, so the returned text tells which folder answered. The other tests
 * cover names found in neither folder, and shared against cloned loads.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/TextAsset.h"
#include "game/services/AssetsManager.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

class AssetsTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    shipped = dataDir() / "shipped";
    std::filesystem::create_directories(shipped / "x");
    std::filesystem::create_directories(dataDir() / "resources" / "a" / "b");
    std::filesystem::create_directories(dataDir() / "resources" / "x");
    std::ofstream(shipped / "x" / "both.txt") << "shipped";
    std::ofstream(dataDir() / "resources" / "x" / "both.txt") << "bundle";
    std::ofstream(dataDir() / "resources" / "a" / "b" / "c.txt") << "from the bundle";
    eng::Resources::SetRoot(shipped);
  }
  std::filesystem::path shipped;
};

TEST_F(AssetsTest, ShippedResourcesComeFirst) {
  EXPECT_EQ(AssetsManager::inst().LoadText("x/both", "?"), "shipped");
}

TEST_F(AssetsTest, MissingShippedResourceIsTakenFromTheBundleFolder) {
  EXPECT_EQ(AssetsManager::inst().LoadText("a/b/c", "?"), "from the bundle");
}

TEST_F(AssetsTest, MissingEverywhereGivesTheDefaultOrNull) {
  EXPECT_EQ(AssetsManager::inst().LoadText("no/such", "fallback"), "fallback");
  EXPECT_EQ(AssetsManager::inst().Load<eng::TextAsset>("no/such"), nullptr);
  EXPECT_EQ(AssetsManager::inst().LoadObject("no/such", true), nullptr);
  // A path that climbs out of the root gets the default like a missing one, and none of these
  // lookups may log an error.
  EXPECT_EQ(AssetsManager::inst().LoadText("../escape", "fallback"), "fallback");
  EXPECT_EQ(log_->Count(eng::LogType::Error), 0);
}

TEST_F(AssetsTest, CloneIsAFreshCopy) {
  auto a = AssetsManager::inst().Load<eng::TextAsset>("x/both", false);
  auto b = AssetsManager::inst().Load<eng::TextAsset>("x/both", false);
  auto c = AssetsManager::inst().Load<eng::TextAsset>("x/both", true);
  // Without the clone flag both loads give the same object; with it the caller gets a separate
  // object with equal text.
  EXPECT_EQ(a, b);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(a, c);
  EXPECT_EQ(c->text(), "shipped");
}

}  // namespace
