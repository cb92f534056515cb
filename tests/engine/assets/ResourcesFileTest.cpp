// Resource files are read through the one file reader: one far above any real file of its kind
// is refused by name before it is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class ResourcesFileTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = test::MakeTempDir("res");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A file of that many bytes of nothing: sparse, so it takes no disk and reading it would show.
  void Sparse(const std::string& name, std::uint64_t bytes) {
    std::ofstream(root_ / name).close();
    fs::resize_file(root_ / name, bytes);
  }
  fs::path root_;
};

TEST_F(ResourcesFileTest, AFileFarLargerThanItsKindIsRefusedByName) {
  Sparse("huge.txt", std::uint64_t{3} << 30);
  Sparse("huge.prefab.json", std::uint64_t{1} << 30);
  Sparse("huge.ogg", std::uint64_t{1} << 30);
  EXPECT_EQ(eng::Resources::Load<eng::TextAsset>("huge"), nullptr);
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("huge"), nullptr);
  EXPECT_EQ(eng::Resources::Load<eng::AudioClip>("huge"), nullptr);
  EXPECT_EQ(
      log_->Errors(),
      (std::vector<std::string>{
          "resource " + (root_ / "huge.txt").string() + ": is 3072 MB, more than the 256 MB such a file may hold",
          "resource " + (root_ / "huge.prefab.json").string() +
              ": is 1024 MB, more than the 16 MB such a file may hold",
          "resource " + (root_ / "huge.ogg").string() + ": is 1024 MB, more than the 64 MB such a file may hold"}));
}

}  // namespace
