// Emoji bubble, lights, the vibration switch and the menu traffic.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/puzzle/EmojiComponent.h"
#include "game/puzzle/LightComponent.h"
#include "game/puzzle/ShakeManager.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Exercises small puzzle components through what they leave behind: active flags, sprites and
// colours on the objects, requests on the device and entries in the store. Timed behaviour is
// checked by letting RunSeconds advance the engine between a call and its check. Bubble() builds
// the emoji object by hand, while the light test builds its own small hierarchy.
class DecorationsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSettingsValues settings;
    settings.productName = "Zemlo";
    settings.packageName = "com.example.zemlo";
    GameSettings::Set(settings);
  }
  // Both face lists get the same length, and every sprite is a separate object, so comparing
  // pointers shows which list and which index Show used.
  EmojiComponent* Bubble(int faces) {
    eng::GameObject* go = eng::GameObject::Create("emoji", nullptr, true);
    auto* e = go->AddComponent<EmojiComponent>();
    e->img = go->AddComponent<eng::Image>();
    for (int i = 0; i < faces; ++i) {
      e->emojis.push_back(std::make_shared<eng::Sprite>());
      e->emojisUnSupport.push_back(std::make_shared<eng::Sprite>());
    }
    return e;
  }
};

TEST_F(DecorationsTest, EmojiShowsAFaceForItsTimeOrNothing) {
  EmojiComponent* e = Bubble(4);
  e->Show(1, 2.0f);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  EXPECT_EQ(e->img->sprite, e->emojis[1]);
  // 1.9 s and then 0.2 s more bracket the 2 s duration: still visible just before it, hidden at
  // 2.1 s.
  RunSeconds(1.9);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(e->gameObject()->activeSelf());

  e->Show(5, 2.0f);  // four faces only
  EXPECT_FALSE(e->gameObject()->activeSelf());

  // The switch is static rather than a field of this bubble. When it is off, Show takes the same
  // index from emojisUnSupport.
  EmojiComponent::isSupportEmoji = false;
  e->Show(1, 2.0f);
  EXPECT_EQ(e->img->sprite, e->emojisUnSupport[1]);
  e->Hide(true);
  EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(DecorationsTest, EmojiGetByIndexIsSafe) {
  std::vector<int> v{4, 5};
  EXPECT_EQ(EmojiComponent::GetByIndex(&v, 1), 5);
  EXPECT_EQ(EmojiComponent::GetByIndex(&v, 2), 0);
  EXPECT_EQ(EmojiComponent::GetByIndex(&v, -1), 0);
  EXPECT_EQ(EmojiComponent::GetByIndex<int>(nullptr, 0), 0);
}

// A second ShakeManager plays the restarted game: it knows the switch only from the stored 0. Its
// Shake must add no request, so the count stays at before + 1. The default of -1 tells a stored 0
// from a missing entry.
TEST_F(DecorationsTest, VibrationSwitchSurvivesARestart) {
  ShakeManager::inst().Init();
  EXPECT_TRUE(ShakeManager::inst().IsOpenShake()) << "on without an entry";
  const auto before = eng::Device().requests().size();
  ShakeManager::inst().Shake();
  EXPECT_EQ(eng::Device().requests().size(), before + 1);
  ShakeManager::inst().IsOpenShake(false);
  EXPECT_EQ(engine().store().GetInt("Zemlo_IsOpenShake", -1), 0);
  ShakeManager fresh;
  fresh.Init();
  EXPECT_FALSE(fresh.IsOpenShake());
  fresh.Shake();
  EXPECT_EQ(eng::Device().requests().size(), before + 1);
}

TEST_F(DecorationsTest, LightSwitchesAtOnceOrFades) {
  eng::GameObject* go = eng::GameObject::Create("light", nullptr, true);
  eng::GameObject* child = eng::GameObject::Create("glow", go->transform(), true);
  auto* image = child->AddComponent<eng::Image>();
  // Added after the child's Image exists, because the graphic is checked right after this call.
  auto* light = go->AddComponent<LightComponent>();
  EXPECT_EQ(light->graphic.get(), image) << "found below when not set";
  int opened = 0, closed = 0;
  light->OnOpen = [&] { ++opened; };
  light->OnClose = [&] { ++closed; };
  light->Close();
  EXPECT_EQ(image->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
  light->Open();
  EXPECT_EQ(image->color, eng::Color::White());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);

  // From here the callback waits for the fade: closed is still 1 straight after Close and becomes
  // 2 within 0.6 s.
  light->isTween = true;
  light->Close();
  EXPECT_EQ(closed, 1) << "raised when the fade ends";
  RunSeconds(0.6);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(image->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
