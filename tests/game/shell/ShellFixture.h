#pragma once
// An engine test with the game's settings in place (product name "Zemlo") and the shipped resources.
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace test {

class ShellTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(SourceResources());
    GameSettingsValues v;
    v.productName = "Zemlo";
    v.packageName = "com.example.zemlo";
    GameSettings::Set(v);
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Resources::SetRoot(SourceResources());
  }
  // A new process on the same data folder: what a second launch of the app sees.
  void Relaunch(bool keepSettings = true) {
    engine_.reset();
    log_.reset();
    const GameSettingsValues v = GameSettings::values();
    eng::ResetProcessState();
    eng::Log::SetDefaultSinkEnabled(false);
    log_ = std::make_unique<LogCapture>();
    engine_ = std::make_unique<eng::Engine>();
    engine_->SetDataDir(dataDir_);
    if (keepSettings) GameSettings::Set(v);
  }
};

}  // namespace test
