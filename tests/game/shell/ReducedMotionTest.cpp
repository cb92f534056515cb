/*
 * Checks that ReducedMotion follows the device until a choice is set and the stored choice from
 * then on, and that Fit() carries the answer over to a tween's duration and delay. A test platform
 * stands in for the device between SetUp() and TearDown().
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenScale.h"
#include "game/shell/ReducedMotion.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

// A device that asks for less motion, or not.
class PreferringPlatform : public eng::RecordingPlatform {
 public:
  bool prefers = false;
  bool PrefersReducedMotion() const override { return prefers; }
};

class ReducedMotionTest : public test::ShellTest {
 protected:
  void SetUp() override {
    test::ShellTest::SetUp();
    eng::SetPlatform(&device_);
  }
  void TearDown() override {
    // The platform was set as a plain pointer to device_, so it is cleared before the fixture is
    // destroyed.
    eng::SetPlatform(nullptr);
    test::ShellTest::TearDown();
  }
  PreferringPlatform device_;
};

TEST_F(ReducedMotionTest, FollowsTheDeviceUntilThePlayerChooses) {
  EXPECT_FALSE(ReducedMotion::On());
  device_.prefers = true;
  EXPECT_TRUE(ReducedMotion::On());
  EXPECT_FALSE(ReducedMotion::Chosen());
  ReducedMotion::Set(false);
  EXPECT_TRUE(ReducedMotion::Chosen());
  EXPECT_FALSE(ReducedMotion::On()) << "the player's choice wins over the device's";
  // The default of -1 tells a stored "off" (0) from no stored choice.
  EXPECT_EQ(engine().store().GetInt("Zemlo_reduceMotion", -1), 0);
  device_.prefers = false;
  ReducedMotion::Set(true);
  EXPECT_TRUE(ReducedMotion::On());
}

// A tween fitted with less motion has no length; turned off again, it gets its own back.
TEST_F(ReducedMotionTest, FittedTweensLoseTheirLengthAndGetItBack) {
  auto* tw = eng::GameObject::Create("panel")->AddComponent<eng::TweenScale>();
  tw->duration = 0.22f;
  tw->delay = 0.1f;
  ReducedMotion::Fit(tw);
  EXPECT_FLOAT_EQ(tw->duration, 0.22f);
  ReducedMotion::Set(true);
  ReducedMotion::Fit(tw);
  EXPECT_EQ(tw->duration, 0.f);
  EXPECT_EQ(tw->delay, 0.f);
  ReducedMotion::Set(false);
  ReducedMotion::Fit(tw);
  // The tween itself held 0 by now, so its lengths must come from what was kept when it was fitted
  // earlier.
  EXPECT_FLOAT_EQ(tw->duration, 0.22f);
  EXPECT_FLOAT_EQ(tw->delay, 0.1f);
}

}  // namespace
