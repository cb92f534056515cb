/*
 * Keeps balances in memory, read by Init and written by Save. UseMoney and AddMoney change a
 * balance first and then go through Announce, so listeners already see the new amount.
 */
#include "game/services/MoneyManager.h"

#include <any>
#include <climits>
#include <vector>

#include "engine/core/Log.h"

#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "game/shell/GameSettings.h"

MoneyManager::MoneyManager() : CacheName(GameSettings::Key("_Moneys")) {}

void MoneyManager::Init() {
  moneys = UtilsTableData::GetIntIntDatasFromCache(CacheName);
  for (const auto& [type, value] : moneys.entries()) {
    if (value >= 0) continue;
    eng::Log::Error("MoneyManager: stored balance " + std::to_string(value) + " of type " + std::to_string(type) +
                    " is negative; reading it as 0");
    moneys[type] = 0;
  }
}

int MoneyManager::GetMoney(MoneyType typ) const { return moneys.Get(static_cast<int>(typ), 0); }

bool MoneyManager::IsEnoughMoney(int value, MoneyType typ) const { return GetMoney(typ) >= value; }

bool MoneyManager::UseMoney(int value, MoneyType typ) {
  // A negative amount is refused, as subtracting it would add money. Zero passes and is announced
  // as a change of 0.
  if (value < 0 || GetMoney(typ) < value) return false;
  moneys[static_cast<int>(typ)] = GetMoney(typ) - value;
  Announce(typ, -value);
  return true;
}

void MoneyManager::AddMoney(int value, MoneyType typ) {
  // Summed in long long so the total can't overflow before the check.
  const long long before = GetMoney(typ);
  long long after = before + value;
  if (after > INT_MAX || after < 0) {
    eng::Log::Error("MoneyManager: adding " + std::to_string(value) + " to " + std::to_string(before) +
                    " leaves the range of a balance; it stops at the edge");
    after = after > INT_MAX ? INT_MAX : 0;
  }
  moneys[static_cast<int>(typ)] = static_cast<int>(after);
  // Announces what really changed, not what was asked: adding 10 to 2147483640 stops at 2147483647
  // and reports 7; adding -8 to 5 stops at 0 and reports -5.
  Announce(typ, static_cast<int>(after - before));
}

void MoneyManager::Announce(MoneyType typ, int change) {
  UtilsEvent::Excute(OnMoneyChange, typ, change);
  EventDispatcher::inst().DispatchEvent(EventKey::OnMoneyChange, std::any(std::vector<int>{static_cast<int>(typ), change}));
}

bool MoneyManager::Save() { return UtilsTableData::SaveDatas(CacheName, moneys); }
