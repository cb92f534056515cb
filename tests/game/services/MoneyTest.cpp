/*
 * Checks the coin wallet: what it reads from the store at Init, how balances change in memory, and
 * when they are written back. Init parses the text under "Zemlo_Moneys", adding and spending
 * change the balance in memory and announce the signed difference, and Save writes the text again.
 * Announcements leave by two routes, the wallet's own delegate and the event dispatcher, and the
 * fixture records both. Damaged or extreme stored values are fed in as text and as raw database
 * rows, to hold the balance between 0 and INT_MAX.
 */
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <filesystem>

#include "game/services/MoneyManager.h"
#include "game/services/StarCoins.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "tests/game/shell/ShellFixture.h"
#include "tests/support/SqlFile.h"

namespace {

using MT = MoneyManager::MoneyType;

// Records the wallet's announcements as {type, change} pairs. Both routes are stored in the same
// shape so that one expected list can be compared with either.
class MoneyTest : public test::ShellTest {
 protected:
  MoneyManager& wallet() { return MoneyManager::inst(); }
  // Call it after Init and before the change under test, as what was announced earlier is not
  // recorded. The dispatcher's payload is a std::any that must hold exactly a std::vector<int>;
  // another type would make any_cast throw.
  void Listen() {
    wallet().OnMoneyChange += Delegate<MT, int>::Bind(this, 1, [this](MT t, int c) {
      callbacks.push_back({static_cast<int>(t), c});
    });
    EventDispatcher::inst().AddEvent(EventKey::OnMoneyChange, EventDispatcher::Handler::Bind(this, 2, [this](const std::any& p) {
      events.push_back(std::any_cast<std::vector<int>>(p));
    }));
  }
  std::vector<std::vector<int>> callbacks, events;
};

// Init on an empty store must not write anything, so the key stays absent until the first Save.
// Having 0 coins is enough for a price of 0.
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
  // Money1 has the number 0, so one coin is stored as "0,1|".
  EXPECT_EQ(engine().store().GetString("Zemlo_Moneys"), "0,1|");
  // The restart makes the wallet forget its memory, so the 1 read below can have come just from
  // the store.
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
  // The balance is 0 by now, so the purchase is refused. It must be silent too: want holds two
  // changes, not three.
  EXPECT_FALSE(wallet().UseMoney(1, MT::Money1));
  const std::vector<std::vector<int>> want = {{0, 1}, {0, -1}};
  EXPECT_EQ(callbacks, want);
  EXPECT_EQ(events, want);
  wallet().AddMoney(100, MT::Money1);
  EXPECT_EQ(events.back(), (std::vector<int>{0, 100}));
}

TEST_F(MoneyTest, UnreadableStoredWalletReadsAsZero) {
  // In "0,7" the piece is never closed by a bar and is dropped; in "0,5|0,6|" the later value
  // wins.
  const std::pair<const char*, int> cases[] = {{"0,abc|", 0}, {"0,7", 0}, {"garbage", 0}, {"0,5|0,6|", 6}};
  for (auto [text, coins] : cases) {
    engine().store().SetString("Zemlo_Moneys", text);
    wallet().Init();
    EXPECT_EQ(wallet().GetMoney(MT::Money1), coins) << text;
  }
}

// Stored balances that cannot be read count as 0 (or stop at the edge), and each time one error
// line names the key; what reads cleanly logs nothing.
TEST_F(MoneyTest, UnreadableStoredBalancesNameTheKey) {
  // The type and value go straight into the SQL row because these cases need types that SetString,
  // which takes a string, cannot produce. "past the bottom" meets two rules: the reader stops at
  // INT_MIN, and the wallet then counts a negative balance as 0. The two large blobs are 10 * 1024
  // * 1024 = 10485760 bytes, and the log must give that size instead of the content.
  const struct {
    const char* label;
    std::string typeAndValue;  // SQL for the entry's type and value columns
    int coins;
    const char* said;  // part of the error line; empty for none
  } cases[] = {
      {"readable", "3, CAST('0,5|' AS BLOB)", 5, ""},
      {"an int", "1, 12", 0, "are an int, not their text"},
      {"a float", "2, 12.0", 0, "are a float"},
      {"a type the store does not know", "9, CAST('0,5|' AS BLOB)", 0, "type the store does not know"},
      {"past the top", "3, CAST('0,99999999999999|' AS BLOB)", INT_MAX, "stops at 2147483647"},
      {"past the bottom", "3, CAST('0,-99999999999999|' AS BLOB)", 0, "stops at -2147483648"},
      {"not a number", "3, CAST('0,abc|' AS BLOB)", 0, "the value is not a number"},
      {"no bar", "3, CAST('0,7' AS BLOB)", 0, "after the last"},
      {"a 10 MB blob", "3, zeroblob(10485760)", 0, "10485760 bytes"},
      {"a 10 MB blob of pieces", "3, CAST(printf('%.10485760c', '|') AS BLOB)", 0, "10485760 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Relaunch();
    const std::filesystem::path file = dataDir_ / "store.db";
    std::error_code ec;
    // The error_code overload does not throw if the file cannot be removed.
    std::filesystem::remove(file, ec);
    const std::string row = "INSERT INTO entries VALUES(CAST('Zemlo_Moneys' AS BLOB), " + c.typeAndValue + ");";
    // The row has to be in the file before Init reads the wallet. ExecSql returns the error text,
    // so an empty string means success.
    ASSERT_EQ(test::ExecSql(file, test::kStoreTableSql + row), "");
    wallet().Init();
    EXPECT_EQ(wallet().GetMoney(MT::Money1), c.coins);
    const std::vector<std::string> errors = log_->Errors();
    if (std::string(c.said).empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    ASSERT_FALSE(errors.empty());
    bool named = false;
    // More than one error line is allowed. Each must name the key and stay under 400 characters,
    // and at least one must hold the expected fragment.
    for (const std::string& e : errors) {
      EXPECT_NE(e.find("\"Zemlo_Moneys\""), std::string::npos) << e;
      EXPECT_LT(e.size(), 400u) << "never the stored text itself";
      named = named || e.find(c.said) != std::string::npos;
    }
    EXPECT_TRUE(named) << errors.front();
  }
}

// Balances stay in [0, INT_MAX]: far past the top it stops there and says so; a stored negative
// balance, or one past the top, is not trusted.
TEST_F(MoneyTest, BalanceStaysInRangeAtBothEnds) {
  // From 2147483600, adding 100 has room for just 47, so 47 is announced and not 100. At the top
  // the change is 0 but is still announced. A stored -2147483596 counts as 0 before the addition,
  // so adding 100 gives 100.
  const struct {
    const char* stored;
    int add;
    int coins;
    int announced;
  } cases[] = {
      {"0,2147483600|", 100, INT_MAX, INT_MAX - 2147483600},
      {"0,2147483647|", INT_MAX, INT_MAX, 0},
      {"0,-52|", 0, 0, 0},
      {"0,-2147483596|", 100, 100, 100},
      {"0,99999999999|", 1, INT_MAX, 0},  // beyond 32 bits: stops at the top as adding does
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine().store().SetString("Zemlo_Moneys", c.stored);
    wallet().Init();
    EXPECT_GE(wallet().GetMoney(MT::Money1), 0);
    Listen();
    wallet().AddMoney(c.add, MT::Money1);
    EXPECT_EQ(wallet().GetMoney(MT::Money1), c.coins);
    // events is not emptied between rows, so the newest entry is the one to look at.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (std::vector<int>{0, c.announced}));
    wallet().Save();
    EXPECT_EQ(engine().store().GetString("Zemlo_Moneys"), "0," + std::to_string(c.coins) + "|");
    // Drops the delegate bound in this pass, since Listen binds it again in the next.
    wallet().OnMoneyChange.Clear();
  }
  EXPECT_TRUE(log_->HasError("is negative"));
  EXPECT_TRUE(log_->HasError("leaves the range"));
  EXPECT_TRUE(log_->HasError("stops at 2147483647"));
  // INT_MIN has no positive counterpart in an int, so negating it would overflow; the price has to
  // be refused before any arithmetic.
  EXPECT_FALSE(wallet().UseMoney(INT_MIN, MT::Money1)) << "a negative price is no way to add coins";
  EXPECT_FALSE(wallet().UseMoney(-1, MT::Money1));
}

// A daily puzzle's coin: handed to the caller's commit beside the caller's own entry (stored
// together), or saved at once by the short form; either way announced as any change is.
TEST_F(MoneyTest, ADailyPuzzlePaysItsCoinIntoTheCallersCommitOrAtOnce) {
  wallet().Init();
  Listen();
  // The caller's entry is already in the list, and GrantDaily must append behind it without
  // touching it; writes[1] is therefore the wallet's.
  StarCoins::StoreWrites writes{{"Zemlo_dailyPaid", "20270103"}};
  EXPECT_EQ(StarCoins::GrantDaily(writes), StarCoins::kDailyCoins);
  EXPECT_FALSE(engine().store().HasKey("Zemlo_Moneys")) << "the caller commits the wallet with its own entry";
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1], (std::pair<std::string, std::string>{"Zemlo_Moneys", "0,1|"}));
  // One call stores both entries, the paid day and the wallet, so the test has no moment where one
  // is written and the other is not.
  ASSERT_TRUE(engine().store().SetStrings(writes));

  // The short form adds to the balance the first grant left in memory, hence "0,2|", and saves
  // without further help from the caller.
  EXPECT_EQ(StarCoins::GrantDaily(), StarCoins::kDailyCoins);
  EXPECT_EQ(engine().store().GetString("Zemlo_Moneys"), "0,2|");
  const std::vector<std::vector<int>> want = {{0, 1}, {0, 1}};
  EXPECT_EQ(callbacks, want);
  Relaunch();
  MoneyManager::inst().Init();
  EXPECT_EQ(MoneyManager::inst().GetMoney(MT::Money1), 2);
}

}  // namespace
