/*
 * Keeps the player's balances in memory and moves them to and from the key-value store as text.
 * Init replaces the map with what ReadBalances can make of the stored text, then UseMoney and
 * AddMoney change it and report each change through Announce. Changes last beyond the run only if
 * the caller then uses Save, or writes the pair from StoreEntry itself.
 */
#include "game/services/MoneyManager.h"

#include <any>
#include <climits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"
#include "game/shell/GameSettings.h"

// The key is fixed here, at construction, so the product settings behind GameSettings::Key must be
// in place before the manager is first used.
MoneyManager::MoneyManager() : CacheName(GameSettings::Key("_Moneys")) {}

namespace {

// The balances text of one money type is a dozen bytes; far longer is not a wallet.
constexpr std::size_t kMaxBalancesText = 4096;

const char* KindName(eng::KeyValueStore::Kind kind) {
  switch (kind) {
    case eng::KeyValueStore::Kind::Int: return "an int";
    case eng::KeyValueStore::Kind::Float: return "a float";
    case eng::KeyValueStore::Kind::String: return "a string";
    case eng::KeyValueStore::Kind::None: return "nothing";
    case eng::KeyValueStore::Kind::Unknown: break;
  }
  return "a value of a type the store does not know";
}

// The balances stored under `key`, with one error line (naming the key) for whatever of them
// cannot be read: that part counts as 0, and a balance beyond an int stops at the edge.
IntIntMap ReadBalances(const std::string& key) {
  eng::Engine* engine = eng::Engine::Current();
  if (engine == nullptr || key.empty()) return {};
  eng::KeyValueStore& store = engine->store();
  const eng::KeyValueStore::Kind kind = store.KindOf(key);
  // No entry is the normal state of a new player, so it gives an empty map without an error line.
  if (kind == eng::KeyValueStore::Kind::None) return {};
  const std::string where = "MoneyManager: the balances under \"" + key + "\"";
  // The type is checked before GetString, so a number under this key is reported as such and not
  // mistaken for an empty wallet.
  if (kind != eng::KeyValueStore::Kind::String) {
    eng::Log::Error(where + " are " + KindName(kind) + ", not their text; they cannot be read and count as 0");
    return {};
  }
  const std::string text = store.GetString(key);
  if (text.size() > kMaxBalancesText) {
    eng::Log::Error(where + " are " + std::to_string(text.size()) +
                    " bytes, far more than balances take; they cannot be read and count as 0");
    return {};
  }
  std::vector<std::string> problems;
  // Damage is not fatal as a whole: the entries that could be read are kept, and the problems are
  // gathered into one log line that quotes the first and counts the rest.
  IntIntMap balances = UtilsTableData::ReadIntIntDatas(text, problems);
  if (!problems.empty()) {
    std::string line = where + " cannot all be read: " + problems.front();
    if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more)";
    eng::Log::Error(line + "; what cannot be read counts as 0");
  }
  return balances;
}

}  // namespace

void MoneyManager::Init() {
  // The whole map is replaced, so calling Init again drops changes that were not saved.
  moneys = ReadBalances(CacheName);
  for (const auto& [type, value] : moneys.entries()) {
    if (value >= 0) continue;
    eng::Log::Error("MoneyManager: stored balance " + std::to_string(value) + " of type " + std::to_string(type) +
                    " under \"" + CacheName + "\" is negative; reading it as 0");
    moneys[type] = 0;
  }
}

// A type with no entry reads as 0, so a new wallet needs no setup.
int MoneyManager::GetMoney(MoneyType typ) const { return moneys.Get(static_cast<int>(typ), 0); }

bool MoneyManager::IsEnoughMoney(int value, MoneyType typ) const { return GetMoney(typ) >= value; }

bool MoneyManager::UseMoney(int value, MoneyType typ) {
  // A negative price is refused because subtracting it would add money. A price of 0 succeeds and
  // is still announced, with a change of 0.
  if (value < 0 || GetMoney(typ) < value) return false;
  moneys[static_cast<int>(typ)] = GetMoney(typ) - value;
  // Spending 5 of 12 leaves 7 and announces -5; a refused purchase changes and announces nothing.
  Announce(typ, -value);
  return true;
}

void MoneyManager::AddMoney(int value, MoneyType typ) {
  // The sum is made in long long, since adding two ints near the top would overflow before the
  // range check could see it.
  const long long before = GetMoney(typ);
  long long after = before + value;
  if (after > INT_MAX || after < 0) {
    eng::Log::Error("MoneyManager: adding " + std::to_string(value) + " to " + std::to_string(before) +
                    " leaves the range of a balance; it stops at the edge");
    // A negative value is accepted and stops at 0: adding -20 to 12 gives -8, which is stored as
    // 0.
    after = after > INT_MAX ? INT_MAX : 0;
  }
  moneys[static_cast<int>(typ)] = static_cast<int>(after);
  // Announces what really changed, not what was asked for: in that example -12 and not -20, so
  // listeners that add up changes stay in step with the balance.
  Announce(typ, static_cast<int>(after - before));
}

// Called after the map is updated, so a listener that calls GetMoney sees the new balance. Direct
// subscribers hear of it before the event dispatcher's listeners.
void MoneyManager::Announce(MoneyType typ, int change) {
  UtilsEvent::Excute(OnMoneyChange, typ, change);
  EventDispatcher::inst().DispatchEvent(EventKey::OnMoneyChange, std::any(std::vector<int>{static_cast<int>(typ), change}));
}

bool MoneyManager::Save() { return UtilsTableData::SaveDatas(CacheName, moneys); }

// Uses the same key and map as Save, so Init can read the balances back whichever way they were
// written. The text is a snapshot: take it after the last change that should be included.
std::pair<std::string, std::string> MoneyManager::StoreEntry() const {
  return {CacheName, UtilsTableData::MapToString(moneys)};
}
