/*
 * Drives a dispatcher keyed by event name and a typed multicast list. Listeners append text to a
 * log, and the tests compare the whole log, so one expectation covers who was called, in what
 * order and with which payload. The dispatcher is a single shared instance and many tests reuse
 * the name "e", so a test must start without handlers left by an earlier one. The multicast tests
 * build their own local list and need no engine fixture.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/EventDispatcher.h"
#include "game/shell/UtilsEvent.h"
#include "tests/support/EngineFixture.h"

namespace {

// Logs "name:payload", or "name:-" when the std::any holds nothing. any_cast throws
// std::bad_any_cast for a held type other than std::string, so payloads are wrapped as
// std::string("x") instead of being passed as plain literals.
struct Listener {
  std::vector<std::string>* calls = nullptr;
  std::string name;
  void OnEvent(const std::any& p) { calls->push_back(name + ":" + (p.has_value() ? std::any_cast<std::string>(p) : "-")); }
  void Other(const std::any&) { calls->push_back(name + ":other"); }
};

class EventDispatcherTest : public test::EngineTest {
 protected:
  EventDispatcher& bus() { return EventDispatcher::inst(); }
  // Both listeners point at this one vector, which makes the order between different receivers
  // visible.
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
};

TEST_F(EventDispatcherTest, SameHandlerTwiceIsRegisteredOnce) {
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  // A second entry for the same receiver and method would log a:x twice.
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  bus().DispatchEvent("e", std::string("x"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:x"}));
}

TEST_F(EventDispatcherTest, IdentityIsReceiverAndMethod) {
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  bus().AddEvent("e", {&b, &Listener::OnEvent});  // same method, other receiver
  bus().AddEvent("e", {&a, &Listener::Other});    // same receiver, other method
  EXPECT_EQ(bus().HandlerCount("e"), 3);
  bus().DispatchEvent("e", std::string("p"));
  // Handlers run in the order they were added, across receivers and methods alike.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:p", "b:p", "a:other"}));
  // Takes out just the matching pair: a keeps its other method, b keeps the same method, and the
  // two stay in order.
  bus().RemoveEvent("e", {&a, &Listener::OnEvent});
  calls.clear();
  bus().DispatchEvent("e", std::string("p"));
  EXPECT_EQ(calls, (std::vector<std::string>{"b:p", "a:other"}));
}

TEST_F(EventDispatcherTest, UnknownOrNullNameDoesNothing) {
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  bus().DispatchEvent("nobody");
  bus().DispatchEvent(static_cast<const char*>(nullptr));
  bus().AddEvent(static_cast<const char*>(nullptr), {&a, &Listener::OnEvent});
  // A default-constructed handler has nothing to call and is not stored, so the count below stays
  // at 1.
  bus().AddEvent("e", EventDispatcher::Handler());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(bus().HandlerCount("e"), 1);
  EXPECT_FALSE(bus().HasList("nobody"));
}

TEST_F(EventDispatcherTest, EmptyStringIsAnOrdinaryKey) {
  bus().AddEvent("", {&a, &Listener::OnEvent});
  bus().DispatchEvent("");
  // No payload was passed, so the listener sees an empty std::any and logs the dash.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:-"}));
}

TEST_F(EventDispatcherTest, HandlerAddedDuringDispatchWaitsForTheNextOne) {
  bus().AddEvent("e", EventDispatcher::Handler::Bind(this, 1, [this](const std::any&) {
    calls.push_back("adder");
    // Grows the list that is being walked. The running dispatch must not reach b, or the first log
    // would also hold b:1.
    bus().AddEvent("e", {&b, &Listener::OnEvent});
  }));
  bus().DispatchEvent("e", std::string("1"));
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  calls.clear();
  bus().DispatchEvent("e", std::string("2"));
  // The lambda runs again and adds b once more, yet b appears once, through the registration made
  // during the first dispatch.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "b:2"}));
}

TEST_F(EventDispatcherTest, HandlerRemovedDuringDispatchIsNotCalled) {
  bus().AddEvent("e", EventDispatcher::Handler::Bind(this, 1, [this](const std::any&) {
    calls.push_back("remover");
    // b is next in line when it is removed. The dispatch has to notice that before calling it, and
    // must still reach a, which stands behind b.
    bus().RemoveEvent("e", {&b, &Listener::OnEvent});
  }));
  bus().AddEvent("e", {&b, &Listener::OnEvent});
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  bus().DispatchEvent("e", std::string("x"));
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "a:x"}));
}

TEST_F(EventDispatcherTest, HandlerMayDispatchAndClearReentrantly) {
  bus().AddEvent("outer", EventDispatcher::Handler::Bind(this, 1, [this](const std::any&) {
    calls.push_back("outer");
    // The nested dispatch finishes before this call returns, so a:nested is logged while the outer
    // dispatch is still on its first handler.
    bus().DispatchEvent("inner", std::string("nested"));
    // Drops the whole list under the dispatch that is walking it. That dispatch must survive this
    // and not go on to b.
    bus().ClearEvent("outer");
  }));
  bus().AddEvent("outer", {&b, &Listener::OnEvent});
  bus().AddEvent("inner", {&a, &Listener::OnEvent});
  bus().DispatchEvent("outer", std::string("x"));
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "a:nested"}));
  EXPECT_FALSE(bus().HasList("outer"));
}

TEST_F(EventDispatcherTest, RemoveKeepsAnEmptyListAndClearDropsIt) {
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  bus().RemoveEvent("e", {&a, &Listener::OnEvent});
  bus().DispatchEvent("e");
  EXPECT_TRUE(calls.empty());
  // Removing the last handler leaves the name known with an empty list; ClearEvent is what makes
  // HasList false.
  EXPECT_TRUE(bus().HasList("e"));
  bus().ClearEvent("e");
  EXPECT_FALSE(bus().HasList("e"));
  bus().AddEvent("x", {&a, &Listener::OnEvent});
  bus().CleanEvent();
  EXPECT_FALSE(bus().HasList("x"));
}

TEST_F(EventDispatcherTest, ThrowingHandlerStopsTheDispatchAndReleasesTheLock) {
  bus().AddEvent("e", EventDispatcher::Handler::Bind(this, 1, [](const std::any&) { throw std::runtime_error("boom"); }));
  bus().AddEvent("e", {&a, &Listener::OnEvent});
  // The exception passes through DispatchEvent to the caller, and a, second in the list, is not
  // reached.
  EXPECT_THROW(bus().DispatchEvent("e", std::string("x")), std::runtime_error);
  EXPECT_TRUE(calls.empty());
  bool done = false;
  // The check needs another thread, because a lock that its owner may take again would let this
  // one through even if it were still held. A lock left behind would show as a hang in join, not
  // as a failed expectation.
  std::thread other([&] {
    bus().AddEvent("f", {&b, &Listener::OnEvent});
    done = true;
  });
  other.join();
  EXPECT_TRUE(done);
}

struct Counter {
  std::vector<std::string>* log;
  std::string name;
  void Hit(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(MulticastTest, CallsSubscribersInOrderAndRemovesByIdentity) {
  std::vector<std::string> log;
  Counter one{&log, "one"}, two{&log, "two"};
  Multicast<int> m;
  UtilsEvent::Excute(m, 1);  // nothing subscribed: nothing happens
  m += {&one, &Counter::Hit};
  m += {&two, &Counter::Hit};
  // Unlike the dispatcher, the multicast list keeps duplicates, so one is called twice per
  // invocation.
  m += {&one, &Counter::Hit};
  UtilsEvent::Excute(m, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"one1", "two1", "one1"}));
  log.clear();
  m -= {&one, &Counter::Hit};  // the latest subscription of one goes
  UtilsEvent::Excute(m, 2);
  // The list was one, two, one. Dropping the last entry leaves one, two; dropping the first would
  // have given two2 before one2.
  EXPECT_EQ(log, (std::vector<std::string>{"one2", "two2"}));
  log.clear();
  m -= Delegate<int>([](int) {});  // an unrelated lambda removes nothing
  EXPECT_EQ(m.count(), 2u);
}

TEST(MulticastTest, SubscriberRemovedDuringACallIsSkipped) {
  std::vector<std::string> log;
  Counter two{&log, "two"};
  Multicast<int> m;
  m += Delegate<int>::Bind(&log, 1, [&](int) {
    log.push_back("first");
    // Edits the list during its own invocation. two was subscribed before Invoke began but has not
    // been reached, so it must not be called.
    m -= {&two, &Counter::Hit};
  });
  m += {&two, &Counter::Hit};
  m.Invoke(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(UtilsEventTest, EmptySingleCallbackDoesNothing) {
  std::function<void(int, int)> empty;
  // Calling an empty std::function directly throws std::bad_function_call, so the helper has to
  // test it first.
  UtilsEvent::Excute(empty, 1, 2);
  int got = 0;
  std::function<void(int, int, int, int)> four = [&](int a, int b, int c, int d) { got = a + b + c + d; };
  UtilsEvent::Excute(four, 1, 2, 3, 4);
  // 1 + 2 + 3 + 4 = 10, which shows that all four arguments arrive.
  EXPECT_EQ(got, 10);
}

}  // namespace
