// Pooled explosions by id: what is handed out, where it lands, how it comes back (by hand, all at
// once, or by itself after its time) and how a reused copy plays again. A small template in a
// temporary resources folder keeps the timings exact; the shipped templates are checked apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/effects/BownEffect.h"
#include "game/effects/BownManager.h"
#include "game/effects/BownPlayer.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenScale.h"
#include "game/services/AssetsManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "tests/support/EngineFixture.h"

namespace {

// A burst that grows from 0 to 1 in 0.5 s and goes back to its pool after 0.5 s.
constexpr const char* kTemplate = R"({
  "name": "bown3",
  "components": [
    {"type": "BownEffect"},
    {"type": "BownPlayer", "lifeTime": 0.5},
    {"type": "TweenScale", "enabled": false, "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.5}
  ],
  "children": [{"name": "spark"}]
})";

// Puts one template under ids 3 and 5 and hands the manager a layer with easily recognised values.
// Its offset of (100, 200) makes local and world placement give different results, and its layer
// number 5 shows whether effects take over the layer of their parent.
class BownManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = dataDir() / "res";
    std::filesystem::create_directories(root_ / "Bowns");
    // Each stream is a temporary, so its file is flushed and closed before anything loads it. Both
    // files carry the name bown3, so a count under "bown5" shows that the pool key follows the
    // requested id and not the name in the template.
    for (int id : {3, 5}) std::ofstream(root_ / "Bowns" / ("bown" + std::to_string(id) + ".prefab.json")) << kTemplate;
    eng::Resources::SetRoot(root_);
    layer_ = eng::GameObject::Create("effects");
    layer_->SetLayer(5);
    layer_->transform()->SetLocalPosition({100, 200, 0});
    BownManager::inst().Init(layer_->transform(), 7);
  }
  static GameObjectPoolManager& pools() { return *GameObjectPoolManager::inst(); }

  std::filesystem::path root_;
  eng::GameObject* layer_ = nullptr;
};

TEST_F(BownManagerTest, InitKeepsParentAndDepth) {
  EXPECT_EQ(BownManager::inst().parent.get(), layer_->transform());
  EXPECT_EQ(BownManager::inst().effDepth, 7);
  EXPECT_EQ(BownManager::inst().path, "Bowns/bown");
}

TEST_F(BownManagerTest, RequestedIdsAreListedOnceAndAllComeBackToTheirPool) {
  eng::GameObject* a = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  eng::GameObject* b = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  eng::GameObject* c = BownManager::inst().GetBown(5, {0, 0, 0}, true);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  // Three requests but two ids: the second request for 3 adds no entry, and the order is that of
  // the first requests.
  EXPECT_EQ(BownManager::inst().ids, (std::vector<int>{3, 5}));
  EXPECT_EQ(pools().UsedCount("bown3"), 2);

  BownManager::inst().ReturnEffectsToPool();
  EXPECT_EQ(pools().ParkedCount("bown3"), 2);
  EXPECT_EQ(pools().ParkedCount("bown5"), 1);
  EXPECT_EQ(pools().UsedCount("bown3"), 0);
  // The pointers can still be read here because a return hides and parks the objects instead of
  // destroying them.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(c->activeSelf());

  // The next requests reuse the parked copies, first returned first.
  EXPECT_EQ(BownManager::inst().GetBown(3, {0, 0, 0}, true), a);
  EXPECT_EQ(BownManager::inst().GetBown(3, {0, 0, 0}, true), b);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(pools().ParkedCount("bown3"), 0);
}

TEST_F(BownManagerTest, PlacesTheEffectUnderTheParentLocallyOrInTheWorld) {
  eng::GameObject* local = BownManager::inst().GetBown(5, {10, 20, 0}, true);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->transform()->parent(), layer_->transform());
  EXPECT_EQ(local->transform()->localPosition(), glm::vec3(10, 20, 0));
  EXPECT_EQ(local->layer(), 5);
  // The template gives BownEffect no id, so this value can only come from the request.
  EXPECT_EQ(local->GetComponent<BownEffect>()->id, 5);

  // The same numbers are now a world position: (10, 20) less the layer's offset of (100, 200)
  // leaves a local position of (-90, -180).
  eng::GameObject* world = BownManager::inst().GetBown(5, {10, 20, 0}, false);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->transform()->position(), glm::vec3(10, 20, 0));
  EXPECT_EQ(world->transform()->localPosition(), glm::vec3(-90, -180, 0));
}

TEST_F(BownManagerTest, AnIdWithoutTemplateLogsAndGivesNothing) {
  // SetUp writes files for 3 and 5 only, so 9 has nothing to load. The expected message says that
  // there is no explosion effect for the id.
  EXPECT_EQ(BownManager::inst().GetBown(9, {0, 0, 0}, true), nullptr);
  EXPECT_TRUE(log_->HasError("没有对应ID的爆炸效果"));
  // The id is still remembered: returning everything must not trip over it.
  EXPECT_EQ(BownManager::inst().ids, (std::vector<int>{9}));
  // No check follows, as getting through the call with an id that never had a pooled object is the
  // test.
  BownManager::inst().ReturnEffectsToPool();
}

TEST_F(BownManagerTest, ReturnPoolParksOneEffectUnderItsOwnId) {
  BownManager::inst().ReturnPool(nullptr);  // nothing to do, nothing logged
  EXPECT_TRUE(log_->Errors().empty());

  eng::GameObject* a = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  eng::GameObject* b = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  // Only the component is passed in, so the pool has to be found from the effect itself. The
  // second copy stays in use, which shows that the return concerns one object and not the whole
  // id.
  BownManager::inst().ReturnPool(a->GetComponent<BownEffect>());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(pools().ParkedCount("bown3"), 1);
  EXPECT_EQ(pools().UsedCount("bown3"), 1);
}

TEST_F(BownManagerTest, AnEffectGoesBackToItsPoolAfterItsTime) {
  eng::GameObject* a = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  // The two looks, at 0.4 s and 0.6 s, lie on either side of the 0.5 s lifeTime, with 0.1 s to
  // spare each way for the length of a frame.
  RunSeconds(0.4);
  EXPECT_TRUE(a->activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pools().ParkedCount("bown3"), 1);
  EXPECT_EQ(pools().UsedCount("bown3"), 0);
}

TEST_F(BownManagerTest, APausedGameStillClearsItsEffects) {
  eng::Time::SetTimeScale(0);
  eng::GameObject* a = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  RunSeconds(0.3);
  // After 0.3 s of a 0.5 s growth from 0 to 1 the scale is 0.3 / 0.5 = 0.6. On scaled time it
  // would still be 0, and the return below would never come due.
  EXPECT_NEAR(a->transform()->localScale().x, 0.6f, 0.05f) << "tweens run on real time";
  RunSeconds(0.3);
  EXPECT_FALSE(a->activeSelf());
  // The time scale is static, so it is put back for whatever runs next. A failed EXPECT does not
  // leave the test, so this line is reached even when a check above fails.
  eng::Time::SetTimeScale(1);
}

TEST_F(BownManagerTest, AReusedEffectPlaysAgainFromTheStartWithAFreshTimer) {
  eng::GameObject* a = BownManager::inst().GetBown(3, {0, 0, 0}, true);
  RunSeconds(0.3);
  auto* grow = a->GetComponent<eng::TweenScale>();
  EXPECT_GT(a->transform()->localScale().x, 0.4f);
  // Returned early by hand: the pending return of the first play must not cut the second short.
  BownManager::inst().ReturnEffectsToPool();
  ASSERT_EQ(BownManager::inst().GetBown(3, {0, 0, 0}, true), a);
  // No frame has run since the request, so GetBown itself must have set the scale back to the
  // start of the tween. Otherwise the old size would show for a moment.
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 0.f);
  EXPECT_TRUE(grow->isPlaying());
  RunSeconds(0.3);
  // 0.6 s have passed since the first play and 0.3 s since the second. A timer left from the first
  // would have fired at 0.5 s and hidden the effect by now; the fresh one is due at 0.8 s, before
  // the last look at 0.9 s.
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NEAR(a->transform()->localScale().x, 0.6f, 0.05f);
  RunSeconds(0.3);
  EXPECT_FALSE(a->activeSelf());
  // Tween and lifeTime both last 0.5 s, so this checks that the growth reaches its end value
  // despite the return falling due at the same time, and that parking leaves the scale alone.
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.f);
}

// The shipped templates under resources/Bowns: each loads, is marked, returns by itself once its
// last tween has ended, and plays nothing before it is shown.
class ShippedBownsTest : public test::EngineTest {};

// Walks the folder instead of a fixed list, so a newly added bown template is checked too. Each
// one is first inspected as loaded, then played once through the manager to see it return.
TEST_F(ShippedBownsTest, EveryTemplateIsMarkedTimedAndComesBack) {
  eng::Resources::SetRoot(test::SourceResources());
  auto* layer = eng::GameObject::Create("effects", nullptr, true);
  BownManager::inst().Init(layer->transform(), 0);
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourceResources() / "Bowns")) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".prefab.json";
    // Finding "bown" at position 0 is a prefix test, which passes over other files such as
    // simpleBown. The length check keeps the subtraction below from wrapping around.
    if (file.rfind("bown", 0) != 0 || file.size() <= suffix.size()) continue;
    // Cuts the id out between prefix and suffix: bown12.prefab.json has 18 characters, and 18 - 4
    // - 12 leaves the two of "12". std::stoi throws when no number follows the prefix.
    const int id = std::stoi(file.substr(4, file.size() - 4 - suffix.size()));
    ++found;
    SCOPED_TRACE(file);
    eng::GameObject* tpl = AssetsManager::inst().LoadObject("Bowns/bown" + std::to_string(id), false);
    ASSERT_NE(tpl, nullptr) << ::testing::PrintToString(log_->Errors());
    ASSERT_NE(tpl->GetComponent<BownEffect>(), nullptr);
    auto* player = tpl->GetComponent<BownPlayer>();
    ASSERT_NE(player, nullptr);
    float longest = 0;
    for (auto* tw : tpl->GetComponentsInChildren<eng::Tweener>(true)) {
      EXPECT_FALSE(tw->enabled()) << tw->objectName() << " would play before the effect is shown";
      // Only tweens that play once have an end to wait for. A delay of 0.1 and a duration of 0.4
      // end at 0.5, so lifeTime would have to lie between 0.5 and 1.0.
      if (tw->style == eng::TweenStyle::Once) longest = std::max(longest, tw->delay + tw->duration);
    }
    // Without a tween that plays once, longest would stay 0 and the bounds below would say nothing
    // about the effect.
    EXPECT_GT(longest, 0.f);
    EXPECT_GE(player->lifeTime, longest) << "the effect would be cut off";
    EXPECT_LE(player->lifeTime, longest + 0.5f) << "the effect would linger after its last tween";

    eng::GameObject* go = BownManager::inst().GetBown(id, {0, 0, 0}, true);
    ASSERT_NE(go, nullptr);
    // Runs a little past lifeTime so that the frame in which the return falls due is included.
    RunSeconds(player->lifeTime + 0.1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(GameObjectPoolManager::inst()->ParkedCount(BownManager::PoolKey(id)), 1);
  }
  // Keeps the test from passing on an empty or wrongly named folder, where the loop would check
  // nothing.
  EXPECT_GE(found, 3);
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

}  // namespace
