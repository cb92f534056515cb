#pragma once
// The player's balances, one integer per money type, kept in the store under "<product>_Moneys" as
// int,int map text ("0,12|" for 12 coins). Changes are announced through OnMoneyChange and the
// event "OnMoneyChange" (payload std::vector<int>{type number, signed change}). AddMoney and UseMoney
// do not write the store; Save does. A balance never goes below 0 or above the largest int: a stored
// negative balance reads as 0, a stored one past the top and adding past the top stop there, each
// with an error line. Stored balances that cannot be read (another type, not numbers) count as 0,
// with an error line naming the key.
#include <string>
#include <utility>

#include "game/services/UtilsTableData.h"
#include "game/shell/SingerObject.h"
#include "game/shell/UtilsEvent.h"

class MoneyManager : public SingerObject<MoneyManager> {
 public:
  enum class MoneyType : int { Money1 = 0 };

  Multicast<MoneyType, int> OnMoneyChange;
  std::string CacheName;
  IntIntMap moneys;

  MoneyManager();
  void Init();
  int GetMoney(MoneyType typ) const;
  bool IsEnoughMoney(int value, MoneyType typ) const;
  bool UseMoney(int value, MoneyType typ);
  void AddMoney(int value, MoneyType typ);
  // True when the balances are stored durably (false when the store only keeps them in memory).
  bool Save();
  // What Save writes, as a (key, text) pair, for a caller that stores the balances in one commit with
  // something else (a win and the coins it earned).
  std::pair<std::string, std::string> StoreEntry() const;

 private:
  void Announce(MoneyType typ, int change);
};
