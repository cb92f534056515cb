/*
 * Adds coins to the wallet and queues its store entry in the caller's list; only the GrantDaily
 * without a list commits that entry itself.
 */
#include "game/services/StarCoins.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/MoneyManager.h"

int StarCoins::Grant(int coins, StoreWrites& writes) {
  MoneyManager& wallet = MoneyManager::inst();
  wallet.AddMoney(coins, MoneyManager::MoneyType::Money1);
  // Taken after AddMoney, so that the entry reflects the grant.
  writes.push_back(wallet.StoreEntry());
  return coins;
}

int StarCoins::GrantThreeStars(StoreWrites& writes) { return Grant(kThreeStarCoins, writes); }

int StarCoins::GrantDaily(StoreWrites& writes) { return Grant(kDailyCoins, writes); }

int StarCoins::GrantDaily() {
  StoreWrites writes;
  const int coins = GrantDaily(writes);
  // Without a current engine the wallet still gains the coins, but nothing is written here.
  if (eng::Engine* engine = eng::Engine::Current()) engine->store().SetStrings(writes);
  return coins;
}
