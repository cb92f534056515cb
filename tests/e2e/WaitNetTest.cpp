// A script's wait-net through the real game binary, against a catalogue server that fails every
// time: the game tries the catalogue again and again, and a dump right after wait-net must see the
// tries over, not the moment between two of them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

class WaitNetTest : public test::GameBinaryTest {
 protected:
  WaitNetTest() : GameBinaryTest("wait-net") {}
  void TearDown() override {
    server_.Stop();
    GameBinaryTest::TearDown();
  }
  test::LoopbackServer server_;
  std::atomic<int> tries_{0};
};

TEST_F(WaitNetTest, HoldsUntilTheCatalogueRetriesAreOver) {
  server_.http.Get(R"(/table/Android/Google/InterpolateNew.txt)",
                   [this](const httplib::Request&, httplib::Response& res) {
                     ++tries_;
                     // Slow enough that the script reaches wait-net while the first try is still out.
                     std::this_thread::sleep_for(std::chrono::milliseconds(60));
                     res.status = 500;
                   });
  server_.Start();
  const test::RunResult r =
      test::PlayScript(Path("script.txt"), {"wait 0.1", "wait-net", Dump("dump.json")},
                       {"--headless", "--promo-server", server_.Url("/"), "--data-dir", Path("data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(tries_.load(), 6) << "the first try and five more";
  const nlohmann::json promotion = Game("dump.json")["promotion"];
  EXPECT_EQ(promotion.value("loaded", false), true) << promotion.dump();
  EXPECT_NE(r.output.find("not fetched after 6 attempts"), std::string::npos) << r.output;
}

}  // namespace
