// The puzzle's places in the start-up sequence: the vibration switch and the emoji pictures.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/EmojiComponent.h"
#include "game/puzzle/ShakeManager.h"
#include "game/shell/GameSettings.h"
#include "game/shell/ProjectEntry.h"
#include "game/root/Startup.h"
#include "game/root/ZemloEntry.h"
#include "tests/support/EngineFixture.h"

namespace {

class PuzzleStartupTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSettingsValues settings;
    settings.productName = "Zemlo";
    GameSettings::Set(settings);
    // An entry that has not woken: the test runs single steps of its sequence by hand.
    auto* go = eng::GameObject::Create("entry");
    go->SetActive(false);
    entry_ = go->AddComponent<ZemloEntry>();
  }
  ZemloEntry* entry_ = nullptr;
};

TEST_F(PuzzleStartupTest, ShakeStepReadsTheStoredSwitch) {
  struct Case {
    bool stored;
    int value;
    bool on;
  } cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 7, false}};
  for (const Case& c : cases) {
    eng::KeyValueStore& store = eng::Engine::Get().store();
    ShakeManager::inst().IsOpenShake(!c.on);  // the opposite of what the step must read
    store.DeleteAll();
    if (c.stored) store.SetInt("Zemlo_IsOpenShake", c.value);
    ASSERT_TRUE(RunStartupStep("ShakeManager", *entry_));
    EXPECT_EQ(ShakeManager::inst().IsOpenShake(), c.on) << c.stored << " " << c.value;
  }
}

TEST_F(PuzzleStartupTest, EmojiStepTurnsThePicturesOffOnlyForTapTap) {
  using P = ProjectEntry::AndroidPlatform;
  for (P p : {P::TapTap, P::Google, P::HuaWei, P::TapTap, P::XiaoMi}) {
    EmojiComponent::isSupportEmoji = p == P::TapTap;  // the opposite of what the step must leave
    entry_->platform = p;
    ASSERT_TRUE(RunStartupStep("EmojiSupport", *entry_));
    EXPECT_EQ(EmojiComponent::isSupportEmoji, p != P::TapTap) << static_cast<int>(p);
  }
}

}  // namespace
