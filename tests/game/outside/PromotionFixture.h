#pragma once
// Engine fixture for the cross-promotion tests: a loopback server and a frame pump that lets the
// HTTP worker finish between frames.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/ProcessState.h"
#include "game/shell/GameSettings.h"
#include "game/shell/ThreadAsynManager.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineFixture.h"

namespace test {

class PromotionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSettingsValues v;
    v.productName = "Zemlo";
    v.packageName = "com.fernhollow.zemlo";
    GameSettings::Set(v);
  }
  // Runs frames until pred holds (at most about 10 s).
  void PumpUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 2000 && !pred(); ++i) {
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(pred());
  }
  LoopbackServer server;
};

}  // namespace test
