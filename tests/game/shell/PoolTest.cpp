/*
 * Exercises two keyed pools, one for game objects copied from a template and one for plain C++
 * objects. Under a key an object is either used or parked: getting takes a parked one or makes a
 * new one, returning parks it, and cleaning forgets the key with all it holds. The tests follow
 * object identity and the two counts through these moves. Misuse is checked through the captured
 * error log, where the number of errors shows which calls stay silent.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shell/GameObjectPoolManager.h"
#include "game/shell/ObjectPoolManager.h"
#include "tests/support/EngineFixture.h"

// Has no data. It gives the template a component whose type name can serve as a pool key.
class PoolMarker : public eng::Component {};
ENG_REGISTER_COMPONENT(PoolMarker)

namespace {

class PoolTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The test owns the template through unique_ptr and lends it to the pool with get() for each
    // request.
    templ = eng::GameObject::CreateDetached("templ");
    parentA = eng::GameObject::Create("A");
    parentB = eng::GameObject::Create("B");
  }
  GameObjectPoolManager& pool() { return *GameObjectPoolManager::inst(); }
  std::unique_ptr<eng::GameObject> templ;
  eng::GameObject* parentA = nullptr;
  eng::GameObject* parentB = nullptr;
};

TEST_F(PoolTest, ReturnedObjectComesBackActiveUnderItsOldParent) {
  eng::GameObject* a = pool().GetGameObjectFromPool(templ.get(), "k", parentA->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->parent(), parentA);
  EXPECT_EQ(pool().UsedCount("k"), 1);
  pool().ReturnGameObjectPool(a, "k");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool().ParkedCount("k"), 1);
  EXPECT_EQ(pool().UsedCount("k"), 0);
  // The parent argument matters only when a copy is made. A reused object stays under parentA
  // although parentB is passed here.
  eng::GameObject* again = pool().GetGameObjectFromPool(templ.get(), "k", parentB->transform());
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), parentA);
}

TEST_F(PoolTest, ReuseIsFirstParkedFirstOut) {
  eng::GameObject* a = pool().GetGameObjectFromPool(templ.get(), "k");
  eng::GameObject* b = pool().GetGameObjectFromPool(templ.get(), "k");
  pool().ReturnGameObjectPool(b, "k");
  pool().ReturnGameObjectPool(a, "k");
  // b was returned first, so b comes out first. A stack would have given a.
  EXPECT_EQ(pool().GetGameObjectFromPool(templ.get(), "k"), b);
  EXPECT_EQ(pool().GetGameObjectFromPool(templ.get(), "k"), a);
}

TEST_F(PoolTest, DoubleReturnParksOnce) {
  eng::GameObject* a = pool().GetGameObjectFromPool(templ.get(), "k");
  pool().ReturnGameObjectPool(a, "k");
  // Parking the same object twice would let two later requests hand it to two users at once.
  pool().ReturnGameObjectPool(a, "k");
  EXPECT_EQ(pool().ParkedCount("k"), 1);
  EXPECT_EQ(pool().GetGameObjectFromPool(templ.get(), "k"), a);
  eng::GameObject* fresh = pool().GetGameObjectFromPool(templ.get(), "k");
  EXPECT_NE(fresh, a);
}

TEST_F(PoolTest, EmptyKeyLogsAndGivesAnUntrackedCopy) {
  eng::GameObject* a = pool().GetGameObjectFromPool(templ.get(), "", parentA->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), parentA);
  EXPECT_TRUE(log_->HasError("key == null"));
  pool().ReturnAllObjes("");
  // One error from the request and one from ReturnAllObjes make 2.
  EXPECT_EQ(log_->Count(eng::LogType::Error), 2);
  // The object is tested before the key, so this call adds no error even though the key is bad
  // too.
  pool().ReturnGameObjectPool(nullptr, "");  // a missing object: silent
  EXPECT_EQ(log_->Count(eng::LogType::Error), 2);
  pool().CleanAllObjs("");
  EXPECT_EQ(log_->Count(eng::LogType::Error), 3);
}

TEST_F(PoolTest, MissingTemplateLogsAndTheKeyStillWorks) {
  EXPECT_EQ(pool().GetGameObjectFromPool(nullptr, "k"), nullptr);
  EXPECT_TRUE(log_->HasError("sources is null"));
  eng::GameObject* loose = eng::GameObject::Create("loose");
  pool().ReturnGameObjectPool(loose, "k");
  // loose never came from the pool, but returning it parks it under the key. The template is
  // needed only when nothing is parked, so a null one is enough here.
  EXPECT_EQ(pool().GetGameObjectFromPool(nullptr, "k"), loose);
}

TEST_F(PoolTest, DestroyedParkedObjectsAreSkipped) {
  eng::GameObject* a = pool().GetGameObjectFromPool(templ.get(), "k");
  eng::GameObject* b = pool().GetGameObjectFromPool(templ.get(), "k");
  pool().ReturnGameObjectPool(a, "k");
  pool().ReturnGameObjectPool(b, "k");
  eng::Destroy(a);
  eng::Destroy(b);
  // Both parked entries are dead by now. The request drops them in passing, which leaves 0 parked,
  // and makes a copy that does take parentB.
  eng::GameObject* fresh = pool().GetGameObjectFromPool(templ.get(), "k", parentB->transform());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->destroyed());
  EXPECT_EQ(fresh->parent(), parentB);
  EXPECT_EQ(pool().ParkedCount("k"), 0);
}

TEST_F(PoolTest, ReturnAllParksEveryLiveObjectOnce) {
  eng::GameObject* a = pool().GetGameObjectFromPool(templ.get(), "k");
  eng::GameObject* b = pool().GetGameObjectFromPool(templ.get(), "k");
  eng::GameObject* c = pool().GetGameObjectFromPool(templ.get(), "k");
  eng::Destroy(b);
  pool().ReturnAllObjes("k");
  EXPECT_EQ(pool().UsedCount("k"), 0);
  // Three were handed out and one was destroyed, so two are parked. The dead one also leaves the
  // used count, which falls to 0.
  EXPECT_EQ(pool().ParkedCount("k"), 2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  pool().ReturnAllObjes("never used");  // silent
  EXPECT_EQ(log_->Count(eng::LogType::Error), 0);
}

TEST_F(PoolTest, CleanAllDestroysAndForgetsTheKey) {
  // A Ref turns false once its object is destroyed, so it can still be tested after the cleaning,
  // where a raw pointer could not.
  eng::Ref<eng::GameObject> used = pool().GetGameObjectFromPool(templ.get(), "k");
  eng::Ref<eng::GameObject> parked = pool().GetGameObjectFromPool(templ.get(), "k");
  pool().ReturnGameObjectPool(parked, "k");
  pool().CleanAllObjs("k");
  EXPECT_FALSE(used);
  EXPECT_FALSE(parked);
  EXPECT_FALSE(pool().HasKey("k"));
  eng::GameObject* fresh = pool().GetGameObjectFromPool(templ.get(), "k");
  ASSERT_NE(fresh, nullptr);
  // Counting starts afresh: had the old used entry survived, this would be 2.
  EXPECT_EQ(pool().UsedCount("k"), 1);
}


TEST_F(PoolTest, TypedFormsShareTheKeySpaceWithStrings) {
  PoolMarker* marker = templ->AddComponent<PoolMarker>();
  // The typed form uses the component's type name as the key and returns the component of the
  // copy, not the game object.
  PoolMarker* got = pool().GetFromPool(marker);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(pool().UsedCount(eng::TypeName<PoolMarker>()), 1);
  pool().ReturnPool(got);
  // The object parked through the typed call is found by the string call, so it comes back without
  // a template.
  EXPECT_EQ(pool().GetGameObjectFromPool(nullptr, eng::TypeName<PoolMarker>()), got->gameObject());
  // Nothing is parked any more, so a null template now gives null.
  EXPECT_EQ(pool().GetFromPool<PoolMarker>(nullptr), nullptr);
}

struct Plain {
  int n = 0;
};
struct Other {};

TEST_F(PoolTest, PlainPoolReusesFifoAndMakesNewOnesWhenEmpty) {
  auto& plain = ObjectPoolManager::inst();
  auto first = plain.GetFromPool<Plain>();
  auto second = plain.GetFromPool<Plain>();
  EXPECT_NE(first, second);
  first->n = 5;
  plain.ReturnPool(first);
  // As with game objects, the second return of the same object is ignored.
  plain.ReturnPool(first);
  EXPECT_EQ(plain.ParkedCount(eng::TypeName<Plain>()), 1);
  auto again = plain.GetFromPool<Plain>();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->n, 5);  // no reset
  plain.ReturnAllObjes(eng::TypeName<Plain>());
  // first was taken out again and second was never returned, so both were in use and both get
  // parked.
  EXPECT_EQ(plain.ParkedCount(eng::TypeName<Plain>()), 2);
  EXPECT_EQ(plain.UsedCount(eng::TypeName<Plain>()), 0);
  plain.CleanAllObjs(eng::TypeName<Plain>());
  EXPECT_FALSE(plain.HasKey(eng::TypeName<Plain>()));
  plain.ReturnAllObjes("");
  EXPECT_TRUE(log_->HasError("key == null"));
}

}  // namespace
