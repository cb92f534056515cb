#pragma once
// Coins a player earns by playing well: each level's first 3-star win, and each daily puzzle solved.
// A grant adds the coins to the wallet (Money1, announced as any change is) and hands back the
// wallet's store entry, for the caller to write in the same store commit as what earned them: after
// a kill either both the win and its coins are kept, or neither is.
#include <string>
#include <utility>
#include <vector>

class StarCoins {
 public:
  static constexpr int kThreeStarCoins = 1;
  static constexpr int kDailyCoins = 1;

  using StoreWrites = std::vector<std::pair<std::string, std::string>>;

  // A level won with 3 stars for the first time. Returns the coins given; the wallet's entry is
  // appended to `writes`.
  static int GrantThreeStars(StoreWrites& writes);
  // A daily puzzle solved. Pay it once a date: the caller keeps which dates it has paid, in the same
  // commit as the wallet's entry appended to `writes`. Returns the coins given.
  static int GrantDaily(StoreWrites& writes);
  // The same for a caller with nothing of its own to store beside it: the wallet is saved at once.
  static int GrantDaily();

 private:
  static int Grant(int coins, StoreWrites& writes);
};
