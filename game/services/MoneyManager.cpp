#include "game/services/MoneyManager.h"

#include <any>
#include <vector>

#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "game/shell/GameSettings.h"

MoneyManager::MoneyManager() : CacheName(GameSettings::Key("_Moneys")) {}

void MoneyManager::Init() { moneys = UtilsTableData::GetIntIntDatasFromCache(CacheName); }

int MoneyManager::GetMoney(MoneyType typ) const { return moneys.Get(static_cast<int>(typ), 0); }

bool MoneyManager::IsEnoughMoney(int value, MoneyType typ) const { return GetMoney(typ) >= value; }

bool MoneyManager::UseMoney(int value, MoneyType typ) {
  if (GetMoney(typ) < value) return false;
  moneys[static_cast<int>(typ)] = GetMoney(typ) - value;
  Announce(typ, -value);
  return true;
}

void MoneyManager::AddMoney(int value, MoneyType typ) {
  moneys[static_cast<int>(typ)] = GetMoney(typ) + value;
  Announce(typ, value);
}

void MoneyManager::Announce(MoneyType typ, int change) {
  UtilsEvent::Excute(OnMoneyChange, typ, change);
  EventDispatcher::inst().DispatchEvent(EventKey::OnMoneyChange, std::any(std::vector<int>{static_cast<int>(typ), change}));
}

void MoneyManager::Save() { UtilsTableData::SaveDatas(CacheName, moneys); }
