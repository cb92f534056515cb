// The main menu's background traffic on the real car templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/tween/TweenPosition.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/RandomCar.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

class RandomCarTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSettingsValues settings;
    settings.productName = "Zemlo";
    GameSettings::Set(settings);
    eng::Resources::SetRoot(test::SourceResources());
    eng::Random::Seed(11);
    menu_ = eng::GameObject::Create("menu", nullptr, true);
    road_ = eng::GameObject::Create("road", menu_->transform(), true);
    // Fields are scene settings: set before the component wakes, as a template would have them.
    menu_->SetActive(false);
    traffic_ = menu_->AddComponent<RandomCar>();
    traffic_->parent = road_->transform();
    menu_->SetActive(true);
  }

  // The car whose run began last: the playing one least far along.
  eng::GameObject* JustSent() const {
    eng::GameObject* best = nullptr;
    float least = 2.0f;
    for (const auto& car : traffic_->Cars()) {
      auto* tw = car->GetComponent<eng::TweenPosition>();
      if (tw && tw->isPlaying() && tw->tweenFactor() < least) {
        least = tw->tweenFactor();
        best = car.get();
      }
    }
    return best;
  }

  eng::GameObject* menu_ = nullptr;
  eng::GameObject* road_ = nullptr;
  RandomCar* traffic_ = nullptr;
};

TEST_F(RandomCarTest, OneLargerCopyOfEveryTemplateWithItsTailLightOff) {
  const auto& sources = CarManager::inst().carSources;
  ASSERT_EQ(traffic_->Cars().size(), sources.size());
  ASSERT_GE(sources.size(), 12u);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    eng::GameObject* copy = traffic_->Cars()[i].get();
    SCOPED_TRACE(sources[i].first);
    EXPECT_EQ(copy->transform()->parent(), road_->transform());
    EXPECT_FLOAT_EQ(copy->transform()->localScale().x, sources[i].second->transform()->localScale().x * 1.4f);
    ASSERT_NE(copy->FindChild("endLight"), nullptr);
    EXPECT_FALSE(copy->FindChild("endLight")->activeSelf());
  }
  EXPECT_EQ(traffic_->PendingCount(), 0);
}

TEST_F(RandomCarTest, CopiesShowTheirHeadLightsOnlyAndNeverBlockACar) {
  // Templates whose lights are both on: a copy drives forward, so only the tail light goes out.
  for (const auto& [key, source] : CarManager::inst().carSources) {
    source->FindChild("headLight")->SetActive(true);
    source->FindChild("endLight")->SetActive(true);
  }
  eng::GameObject* other = eng::GameObject::Create("menu2", nullptr, false);
  auto* traffic = other->AddComponent<RandomCar>();
  traffic->parent = other->transform();
  other->SetActive(true);
  ASSERT_FALSE(traffic->Cars().empty());
  for (const auto& car : traffic->Cars()) {
    SCOPED_TRACE(car->name());
    EXPECT_TRUE(car->FindChild("headLight")->activeSelf());
    EXPECT_FALSE(car->FindChild("endLight")->activeSelf());
    // Scenery: nothing on the car layer that a level's drag probe could meet.
    for (const auto* box : car->GetComponentsInChildren<eng::BoxCollider2D>(true)) EXPECT_FALSE(box->enabled());
  }
}

TEST_F(RandomCarTest, EveryCarCrossesOncePerShuffledPassOneEveryThreeSeconds) {
  const int n = static_cast<int>(traffic_->Cars().size());
  std::vector<eng::GameObject*> order;
  std::vector<int> sentAt;
  std::set<float> lanes;
  for (int frame = 1; frame <= (2 * n + 2) * 183 && static_cast<int>(order.size()) < 2 * n + 1; ++frame) {
    const int before = traffic_->PendingCount();
    RunFrames(1);
    const int after = traffic_->PendingCount();
    if (after == before) continue;
    ASSERT_EQ(after, before == 0 ? n - 1 : before - 1) << "one car at a time";
    eng::GameObject* car = JustSent();
    ASSERT_NE(car, nullptr);
    order.push_back(car);
    sentAt.push_back(frame);
    auto* tw = car->GetComponent<eng::TweenPosition>();
    SCOPED_TRACE(order.size());
    EXPECT_FLOAT_EQ(tw->from.x, 0.0f);
    EXPECT_FLOAT_EQ(tw->to.x, 550.0f);
    EXPECT_FLOAT_EQ(tw->from.y, tw->to.y);
    EXPECT_TRUE(tw->to.y == -150.0f || tw->to.y == 0.0f || tw->to.y == 150.0f) << tw->to.y;
    EXPECT_GE(tw->duration, 4.0f);
    EXPECT_LE(tw->duration, 5.0f);
    lanes.insert(tw->to.y);
  }
  ASSERT_EQ(static_cast<int>(order.size()), 2 * n + 1);
  // The first car leaves three seconds after the menu appears, then one every three seconds.
  EXPECT_NEAR(sentAt[0], 180, 3);
  for (std::size_t i = 1; i < sentAt.size(); ++i) EXPECT_NEAR(sentAt[i] - sentAt[i - 1], 181, 2) << i;
  // Each pass sends every car once; the order is shuffled, not the templates' order.
  std::vector<eng::GameObject*> all;
  for (const auto& c : traffic_->Cars()) all.push_back(c.get());
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<eng::GameObject*> sent(order.begin() + pass * n, order.begin() + (pass + 1) * n);
    EXPECT_TRUE(std::is_permutation(sent.begin(), sent.end(), all.begin(), all.end())) << "pass " << pass;
    EXPECT_NE(sent, all) << "pass " << pass;
  }
  EXPECT_EQ(lanes.size(), 3u);
  EXPECT_EQ(traffic_->PendingCount(), n - 1);  // the third pass has begun
}

TEST_F(RandomCarTest, ACarEndsItsRunAtTheRoadsEnd) {
  traffic_->ShowAnimation();
  eng::GameObject* car = JustSent();
  ASSERT_NE(car, nullptr);
  const float y = car->transform()->localPosition().y;
  RunSeconds(5.1);
  EXPECT_EQ(car->transform()->localPosition(), glm::vec3(550, y, 0));
}

}  // namespace
