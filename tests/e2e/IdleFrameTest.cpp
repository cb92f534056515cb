// An idle screen costs nothing: through the real game binary, a puzzle screen where nothing moves
// is not drawn again frame after frame, a drag draws as it goes, and what the screen shows after an
// idle stretch is what a fresh drawing of the same moment shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/GameRun.h"

namespace {

constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";

class IdleFrameTest : public test::GameBinaryTest {
 protected:
  IdleFrameTest() : GameBinaryTest("idle-e2e") {}

  void Play(const std::string& tag, const std::vector<std::string>& lines, bool drawOnlyShots = false) {
    std::vector<std::string> args{"--headless", "--size", "720x1280", "--lang", "en", "--data-dir",
                                  Path(tag + "-data").string()};
    if (drawOnlyShots) args.push_back("--draw-only-shots");
    const test::RunResult r = test::PlayScript(Path(tag + ".txt"), lines, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  long long Drawn(const std::string& dump) const {
    return test::ReadDump(Path(dump)).value("frames", nlohmann::json::object()).value("drawn", -1LL);
  }
};

TEST_F(IdleFrameTest, AStillScreenIsNotDrawnAgainAndADragIs) {
  const auto script = [this](const std::string& tag) {
    return std::vector<std::string>{"wait 1", kTapStart, "wait 1.5", kTapFirstLevel, "wait 4", Dump(tag + "-a.json"),
                                    "wait 2", Dump(tag + "-b.json"), Shot(tag + "-idle.png"), "down 300 499",
                                    "wait 0.1", "move 340 499", "wait 0.1", "move 380 499", "wait 0.1",
                                    Dump(tag + "-c.json"), "up 380 499", "wait 2", Shot(tag + "-after.png"), "quit"};
  };
  Play("kept", script("kept"));
  EXPECT_GT(Drawn("kept-a.json"), 0);
  EXPECT_EQ(Drawn("kept-b.json"), Drawn("kept-a.json")) << "two seconds of a still puzzle screen drew nothing";
  EXPECT_GE(Drawn("kept-c.json") - Drawn("kept-b.json"), 2) << "the car following the finger is drawn";

  // The same moments drawn afresh for each screenshot look the same as the kept frames.
  Play("fresh", script("fresh"), true);
  for (const char* shot : {"-idle.png", "-after.png"}) {
    auto kept = eng::Texture::LoadFile(Path(std::string("kept") + shot));
    auto fresh = eng::Texture::LoadFile(Path(std::string("fresh") + shot));
    ASSERT_TRUE(kept && fresh) << shot;
    EXPECT_EQ(kept->pixels(), fresh->pixels()) << shot;
  }
}

}  // namespace
