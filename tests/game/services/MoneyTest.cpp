/*
 * Runs the wallet singleton against the fixture's key-value store. A test seeds or reads the
 * stored text, calls Init, changes the balance, and then compares the balance, the announcements
 * and the saved text. Listen records both announcement channels, the wallet's own delegate and the
 * global event, so a test can require them to agree. Init has to follow any seeding of the store,
 * because that is when the text is read.
 */
#include <gtest/gtest.h>

#include <any>
#include <climits>

#include "game/services/MoneyManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using MT = MoneyManager::MoneyType;

class MoneyTest : public test::ShellTest {
 protected:
  MoneyManager& wallet() { return MoneyManager::inst(); }
  void Listen() {
    wallet().OnMoneyChange += Delegate<MT, int>::Bind(this, 1, [this](MT t, int c) {
      callbacks.push_back({static_cast<int>(t), c});
    });
    // The event payload is a std::any holding a vector of ints; std::any_cast throws
    // std::bad_any_cast if the wallet sends another type.
    EventDispatcher::inst().AddEvent(EventKey::OnMoneyChange, EventDispatcher::Handler::Bind(this, 2, [this](const std::any& p) {
      events.push_back(std::any_cast<std::vector<int>>(p));
    }));
  }
  // Each entry is {money type, signed change}, in order of arrival.
  std::vector<std::vector<int>> callbacks, events;
};

TEST_F(MoneyTest, FreshInstallHasNothingStored) {
  wallet().Init();
  EXPECT_EQ(wallet().GetMoney(MT::Money1), 0);
  EXPECT_TRUE(wallet().IsEnoughMoney(0, MT::Money1));
  EXPECT_FALSE(engine().store().HasKey("Zemlo_Moneys"));
  EXPECT_EQ(wallet().CacheName, "Zemlo_Moneys");
}

TEST_F(MoneyTest, SaveWritesTheMapTextAndARestartReadsIt) {
  wallet().Init();
  wallet().AddMoney(1, MT::Money1);
  EXPECT_FALSE(engine().store().HasKey("Zemlo_Moneys"));  // adding does not save
  wallet().Save();
  // One "type,balance|" record per money type: Money1 is 0 and its balance is 1.
  EXPECT_EQ(engine().store().GetString("Zemlo_Moneys"), "0,1|");
  Relaunch();
  MoneyManager::inst().Init();
  EXPECT_EQ(MoneyManager::inst().GetMoney(MT::Money1), 1);
}

TEST_F(MoneyTest, SpendingAnnouncesTheSignedChange) {
  wallet().Init();
  Listen();
  wallet().AddMoney(1, MT::Money1);
  EXPECT_TRUE(wallet().UseMoney(1, MT::Money1));
  EXPECT_EQ(wallet().GetMoney(MT::Money1), 0);
  EXPECT_FALSE(wallet().UseMoney(1, MT::Money1));
  // The refused second purchase must announce nothing, so exactly two entries are expected.
  const std::vector<std::vector<int>> want = {{0, 1}, {0, -1}};
  EXPECT_EQ(callbacks, want);
  EXPECT_EQ(events, want);
  wallet().AddMoney(100, MT::Money1);
  EXPECT_EQ(events.back(), (std::vector<int>{0, 100}));
}

TEST_F(MoneyTest, UnreadableStoredWalletReadsAsZero) {
  // "0,7" lacks the closing bar and counts as unreadable. With a repeated type the later record
  // wins, hence 6.
  const std::pair<const char*, int> cases[] = {{"0,abc|", 0}, {"0,7", 0}, {"garbage", 0}, {"0,5|0,6|", 6}};
  for (auto [text, coins] : cases) {
    engine().store().SetString("Zemlo_Moneys", text);
    wallet().Init();
    EXPECT_EQ(wallet().GetMoney(MT::Money1), coins) << text;
  }
}

// Balances stay in [0, INT_MAX]: far past the top it stops there and says so; a stored negative
// balance, or one past the top, is not trusted.
TEST_F(MoneyTest, BalanceStaysInRangeAtBothEnds) {
  const struct {
    const char* stored;
    int add;
    int coins;
    // The change that took effect, not the amount asked for: 2147483600 + 100 stops at 2147483647,
    // so 47 is announced.
    int announced;
  } cases[] = {
      {"0,2147483600|", 100, INT_MAX, INT_MAX - 2147483600},
      {"0,2147483647|", INT_MAX, INT_MAX, 0},
      {"0,-52|", 0, 0, 0},
      {"0,-2147483596|", 100, 100, 100},
      {"0,99999999999|", 1, 1, 1},  // not a 32-bit number: reads as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine().store().SetString("Zemlo_Moneys", c.stored);
    wallet().Init();
    EXPECT_GE(wallet().GetMoney(MT::Money1), 0);
    Listen();
    wallet().AddMoney(c.add, MT::Money1);
    EXPECT_EQ(wallet().GetMoney(MT::Money1), c.coins);
    // An announcement is due even when the balance does not move, as in the rows that expect 0.
    ASSERT_FALSE(events.empty());
    // The list keeps growing from row to row, so only its last entry belongs to this one.
    EXPECT_EQ(events.back(), (std::vector<int>{0, c.announced}));
    wallet().Save();
    EXPECT_EQ(engine().store().GetString("Zemlo_Moneys"), "0," + std::to_string(c.coins) + "|");
    wallet().OnMoneyChange.Clear();
  }
  EXPECT_TRUE(log_->HasError("is negative"));
  EXPECT_TRUE(log_->HasError("leaves the range"));
  EXPECT_FALSE(wallet().UseMoney(INT_MIN, MT::Money1)) << "a negative price is no way to add coins";
  EXPECT_FALSE(wallet().UseMoney(-1, MT::Money1));
}

}  // namespace
