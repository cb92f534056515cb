// The tween spark burst: how many sparks, the ranges its random draws fall in (seeded, so a fault
// in a range shows on every run), hiding at creation, replaying the same burst, and the end callback.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "game/effects/SimpleBownEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

class SimpleBownEffectTest : public test::EngineTest {
 protected:
  // An effect object with one spark child, built inactive so the burst is drawn once its fields are
  // set (as when it comes from a scene).
  SimpleBownEffect* Make(int count, std::uint64_t seed) {
    eng::Random::Seed(seed);
    auto* go = eng::GameObject::Create("burst", nullptr, true);
    go->SetActive(false);
    go->transform()->SetLocalScale({2, 2, 2});
    auto* spark = eng::GameObject::Create("spark", go->transform(), true);
    spark->AddComponent<eng::Image>();
    auto* fx = go->AddComponent<SimpleBownEffect>();
    fx->eff = spark;
    fx->effCount = count;
    fx->OnPlayEnd = [this] { ++ends_; };
    go->SetActive(true);
    return fx;
  }
  int ends_ = 0;
};

TEST_F(SimpleBownEffectTest, WithoutExtraSparksOneSparkStillPlaysAndReportsItsEnd) {
  SimpleBownEffect* fx = Make(0, 1);
  EXPECT_FALSE(fx->gameObject()->activeSelf()) << "hidden until played";
  EXPECT_EQ(fx->transform()->childCount(), 1);
  ASSERT_EQ(fx->effs.size(), 3u);

  fx->PlayEff({30, 40, 0});
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  EXPECT_EQ(fx->transform()->position(), glm::vec3(30, 40, 0));
  RunSeconds(0.4);
  EXPECT_EQ(ends_, 0);
  RunSeconds(0.2);
  EXPECT_EQ(ends_, 1);
  RunSeconds(1);
  EXPECT_EQ(ends_, 1);
}

TEST_F(SimpleBownEffectTest, RandomDrawsStayInTheirRanges) {
  for (std::uint64_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    SimpleBownEffect* fx = Make(40, seed);
    ASSERT_EQ(fx->transform()->childCount(), 41);
    ASSERT_EQ(fx->effs.size(), 41u * 3);
    for (int i = 0; i < 41; ++i) {
      eng::GameObject* s = fx->transform()->GetChild(i)->gameObject();
      auto* move = s->GetComponent<eng::TweenPosition>();
      auto* colour = s->GetComponent<eng::TweenColor>();
      auto* scale = s->GetComponent<eng::TweenScale>();
      ASSERT_TRUE(move && colour && scale);
      ASSERT_EQ(s->GetComponents<eng::TweenPosition>().size(), 1u) << "a clone reuses its template's tweens";
      for (eng::Tweener* tw :
           {static_cast<eng::Tweener*>(move), static_cast<eng::Tweener*>(colour), static_cast<eng::Tweener*>(scale)})
        EXPECT_FLOAT_EQ(tw->duration, 0.5f);
      // Start offsets are whole numbers: [0, radius) for the template, [-radius, radius) for clones.
      const float lo = i == 0 ? 0.f : -30.f;
      for (float c : {move->from.x, move->from.y}) {
        EXPECT_EQ(c, std::floor(c));
        EXPECT_GE(c, lo);
        EXPECT_LT(c, 30.f);
      }
      EXPECT_EQ(move->from.z, 0.f);
      if (i == 0) {
        // The template travels to a point whose two coordinates are each in moveDistance.
        EXPECT_GE(move->to.x, 100.f);
        EXPECT_LE(move->to.x, 200.f);
        EXPECT_GE(move->to.y, 100.f);
        EXPECT_LE(move->to.y, 200.f);
        EXPECT_EQ(scale->from, glm::vec3(2, 2, 2)) << "the template shrinks from the effect's own scale";
      } else {
        // A clone travels along its own up direction, turned a whole number of degrees.
        eng::Transform* t = s->transform();
        const float angle = t->localEulerAngles().z;
        const float a = angle < 0 ? angle + 360 : angle;
        EXPECT_NEAR(a, std::round(a), 1e-3f);
        const float len = glm::length(move->to);
        EXPECT_GE(len, 100.f - 1e-3f);
        EXPECT_LE(len, 200.f + 1e-3f);
        EXPECT_NEAR(glm::dot(move->to / len, t->up()), 1.f, 1e-4f);
        const float sc = t->localScale().x;
        EXPECT_GE(sc, 0.5f);
        EXPECT_LE(sc, 1.5f);
        EXPECT_EQ(t->localScale(), glm::vec3(sc, sc, sc));
        EXPECT_EQ(scale->from, t->localScale());
      }
      EXPECT_EQ(scale->to, glm::vec3(0.3f, 0.3f, 0.3f));
      EXPECT_FLOAT_EQ(colour->from.a, 6.f);
      EXPECT_FLOAT_EQ(colour->to.a, 0.f);
      for (float ch : {colour->from.r, colour->from.g, colour->from.b, colour->to.r, colour->to.g, colour->to.b}) {
        EXPECT_GE(ch, 0.f);
        EXPECT_LE(ch, 1.f);
      }
      // Nothing plays before PlayEff.
      EXPECT_FALSE(move->enabled());
    }
    eng::Destroy(fx->gameObject());
  }
}

TEST_F(SimpleBownEffectTest, SameSeedSameBurstAndSpreadAcrossTheCircle) {
  SimpleBownEffect* a = Make(30, 99);
  SimpleBownEffect* b = Make(30, 99);
  int angles[4] = {0, 0, 0, 0};
  for (int i = 0; i < 31; ++i) {
    auto* ma = a->transform()->GetChild(i)->gameObject()->GetComponent<eng::TweenPosition>();
    auto* mb = b->transform()->GetChild(i)->gameObject()->GetComponent<eng::TweenPosition>();
    EXPECT_EQ(ma->from, mb->from);
    EXPECT_EQ(ma->to, mb->to);
    if (i > 0) ++angles[static_cast<int>(std::atan2(ma->to.y, ma->to.x) / 3.14159265f * 2 + 2) % 4];
  }
  // 30 directions drawn from a full turn reach every quarter of it.
  for (int q : angles) EXPECT_GT(q, 0);
}

TEST_F(SimpleBownEffectTest, ReplayRestartsTheSameBurst) {
  SimpleBownEffect* fx = Make(5, 3);
  auto* spark = fx->transform()->GetChild(2)->gameObject();
  auto* move = spark->GetComponent<eng::TweenPosition>();
  const glm::vec3 from = move->from, to = move->to;
  fx->PlayEff({0, 0, 0});
  RunSeconds(0.6);
  EXPECT_TRUE(glm::length(spark->transform()->localPosition() - to) < 1e-3f);
  EXPECT_EQ(ends_, 1);
  // Still shown after the burst; a second play starts every spark over from its start.
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  fx->PlayEff({50, 0, 0});
  EXPECT_TRUE(glm::length(spark->transform()->localPosition() - from) < 1e-3f);
  EXPECT_EQ(move->from, from);
  EXPECT_EQ(move->to, to);
  RunSeconds(0.6);
  EXPECT_EQ(ends_, 2);
}

TEST_F(SimpleBownEffectTest, SparksStayOpaqueUntilTheLastSixthOfTheirTime) {
  SimpleBownEffect* fx = Make(0, 5);
  auto* image = fx->eff.get()->GetComponent<eng::Image>();
  fx->PlayEff({0, 0, 0});
  RunSeconds(0.35);  // 70% of the time: alpha 6 * 0.3 = 1.8, drawn at full strength
  EXPECT_GE(image->color.a, 1.f);
  RunSeconds(0.1);  // 90%: 0.6
  EXPECT_LT(image->color.a, 1.f);
  EXPECT_GT(image->color.a, 0.f);
}

}  // namespace
