// A font for outside text that a host brings later (a browser page fetches its large fonts only
// when a text first needs one): asked for once, looked up again when files have arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class FontLaterTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = test::MakeTempDir("fontlater");
    fs::create_directories(root_ / "Fonts");
    fs::copy_file(fs::path(ZEMLO_SOURCE_DIR) / "resources/Fonts/zemlo.otf", root_ / "Fonts/t.otf");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    eng::Resources::SetFetchLater(nullptr);
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(FontLaterTest, AnOutsideFontOnItsWayIsAskedForOnceAndUsedWhenItComes) {
  std::vector<std::string> asked;
  eng::Resources::SetFetchLater([&](eng::AssetKind kind, const std::string& path) {
    asked.push_back(path);
    return kind == eng::AssetKind::Font;
  });
  auto font = eng::Resources::Load<eng::Font>("Fonts/t");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Outside(), nullptr) << "not here yet";
  EXPECT_EQ(font->Outside(), nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"Fonts/t-outside"}) << "asked once, not at every text";

  fs::copy_file(root_ / "Fonts/t.otf", root_ / "Fonts/t-outside.otf");
  EXPECT_EQ(font->Outside(), nullptr) << "nothing looks again before the host says files came";
  const int before = eng::Resources::arrivals();
  eng::Resources::FilesArrived();
  EXPECT_NE(eng::Resources::arrivals(), before);
  ASSERT_NE(font->Outside(), nullptr);
  EXPECT_TRUE(font->Outside()->HasGlyph(U'A'));
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(FontLaterTest, WithoutAHostAMissingOutsideFontIsLookedUpOnce) {
  auto font = eng::Resources::Load<eng::Font>("Fonts/t");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Outside(), nullptr);
  // A file that appears later is not seen: nothing said it would come.
  fs::copy_file(root_ / "Fonts/t.otf", root_ / "Fonts/t-outside.otf");
  eng::Resources::FilesArrived();
  EXPECT_EQ(font->Outside(), nullptr);
}

}  // namespace
