/*
 * Covers two kinds of singleton: a plain object built on first use and a component that lives on
 * its own game object. Both are created by inst() and dropped by eng::ResetProcessState. The
 * component kind can also lose its object in mid-run, and then the next inst() has to build a new
 * one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "game/shell/SingerMonoObject.h"
#include "game/shell/SingerObject.h"
#include "tests/support/EngineFixture.h"

namespace {

// The class passes itself to its base template, so it gets an instance of its own, apart from
// other singletons.
class PlainThing : public SingerObject<PlainThing> {
 public:
  int value = 0;
};

class MonoThing : public SingerMonoObject<MonoThing> {
 public:
  int value = 0;
};

using SingletonTest = test::EngineTest;

TEST_F(SingletonTest, PlainSingletonIsBuiltOnceUntilReset) {
  PlainThing::inst().value = 7;
  EXPECT_EQ(&PlainThing::inst(), &PlainThing::inst());
  EXPECT_EQ(PlainThing::inst().value, 7);
  eng::ResetProcessState();
  // Asked before inst(), which would build a new instance. The 0 below, where 7 was stored, proves
  // the rebuild.
  EXPECT_FALSE(PlainThing::exists());
  EXPECT_EQ(PlainThing::inst().value, 0);
}

TEST_F(SingletonTest, ComponentSingletonLivesOnAnObjectNamedAfterItsType) {
  MonoThing* a = MonoThing::inst();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "MonoThing");
  EXPECT_EQ(MonoThing::inst(), a);
  EXPECT_EQ(eng::GameObject::Find("MonoThing"), a->gameObject());
}

TEST_F(SingletonTest, ComponentSingletonIsRecreatedAfterItsObjectIsDestroyed) {
  MonoThing* a = MonoThing::inst();
  a->value = 5;
  eng::GameObject* first = a->gameObject();
  eng::Destroy(first);
  MonoThing* b = MonoThing::inst();
  ASSERT_NE(b, nullptr);
  // Comparing addresses works because the first object is still in memory until the frame ends, so
  // the new one cannot have taken its place.
  EXPECT_NE(b->gameObject(), first);
  EXPECT_EQ(b->value, 0);
  RunFrames(1);  // the first object goes at the end of the frame; the new one stays
  EXPECT_EQ(MonoThing::inst(), b);
}

TEST_F(SingletonTest, HandPlacedComponentIsNotPickedUp) {
  // Carries the very name that inst() gives its own object, to show that neither the name nor the
  // component type is searched for.
  eng::GameObject* go = eng::GameObject::Create("MonoThing");
  MonoThing* placed = go->AddComponent<MonoThing>();
  EXPECT_NE(MonoThing::inst(), placed);
}

TEST_F(SingletonTest, ResetDropsTheComponentSingletonAndItsObject) {
  MonoThing* a = MonoThing::inst();
  // Held as a Ref so that the destruction can be observed after the reset.
  eng::Ref<eng::GameObject> first = a->gameObject();
  eng::ResetProcessState();
  EXPECT_FALSE(first);
  MonoThing* b = MonoThing::inst();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->gameObject() != nullptr && !b->gameObject()->destroyed());
}

}  // namespace
