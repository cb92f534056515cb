/*
 * Keeps developer commands in one table by name and runs them, each writing its report to the
 * given stream and returning an exit code. Set changes the same table that Run and Names read, so
 * a replaced built-in is gone for the rest of the process. The built-in commands work through the
 * engine's store or the game's managers, and read the old value before changing it so that the
 * report can show both.
 */
#include "game/root/DevCommands.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/ModelManager.h"
#include "game/screens/StarManager.h"
#include "game/services/MoneyManager.h"
#include "game/shell/GameSettings.h"

namespace {

// The store entries this game writes, for reporting what a clear removed.
std::vector<std::string> KnownKeys() {
  std::vector<std::string> keys;
  for (const char* suffix : {"_IsFirstEntry", "_IsFirstGame", "_record", "_prev", "_IsOpenShake", "_Moneys",
                             "_languageType", "_IsOpenSe", "_IsOpenBGM", "_IsOpenSfx", "_IsOpenMusic", "_cache"})
    keys.push_back(GameSettings::Key(suffix));
  // This key goes in as it stands, without passing through GameSettings::Key like the suffixes
  // above.
  keys.push_back("isNoShowedStar");
  return keys;
}

int ClearCache(std::ostream& out) {
  auto& store = eng::Engine::Get().store();
  // The names are gathered before DeleteAll, since no key could be found afterwards. They only
  // feed the report: DeleteAll is not limited to this list.
  std::string had;
  for (const auto& k : KnownKeys())
    if (store.HasKey(k)) had += (had.empty() ? "" : ", ") + k;
  if (!store.DeleteAll()) {
    out << "clear-cache: the store could not be cleared\n";
    return 1;
  }
  out << "clear-cache: deleted every entry of " << store.File().string() << " ("
      << (had.empty() ? std::string("no game entries were set") : "had " + had) << ")\n";
  return 0;
}

int Add100Money(std::ostream& out) {
  MoneyManager& wallet = MoneyManager::inst();
  wallet.Init();
  const int before = wallet.GetMoney(MoneyManager::MoneyType::Money1);
  wallet.AddMoney(100, MoneyManager::MoneyType::Money1);
  // When saving fails, the wallet in memory has already been credited, so the message gives the
  // raised balance, says it was not kept, and the code is 1.
  if (!wallet.Save()) {
    out << "add-100-money: Money1 " << before << " -> " << wallet.GetMoney(MoneyManager::MoneyType::Money1)
        << " NOT saved: the store is not writable (" << eng::Engine::Get().store().File().string() << ")\n";
    return 1;
  }
  out << "add-100-money: Money1 " << before << " -> " << wallet.GetMoney(MoneyManager::MoneyType::Money1)
      << " (saved under " << wallet.CacheName << ")\n";
  return 0;
}

int OpenAllLevels(std::ostream& out) {
  ModelManager& model = ModelManager::inst();
  model.Init();
  // Counts the entries equal to 1. It asks the model anew on each call, so the same lambda serves
  // for the count before and after PassAllCp.
  auto passed = [&model] {
    int n = 0;
    for (int v : model.PassDatas()) n += v == 1 ? 1 : 0;
    return n;
  };
  const int before = passed();
  model.PassAllCp();
  model.Save();
  out << "open-all-levels: passed levels " << before << " -> " << passed() << " of " << model.Levels().size() << "\n";
  return 0;
}

int ResetStar(std::ostream& out) {
  auto& store = eng::Engine::Get().store();
  // A missing entry reads as 0, both here and in the second read below, which goes back to the
  // store to report what it holds after the reset.
  const int before = store.GetInt(StarManager::cacheKeyIsNoShowed, 0);
  StarManager::inst().ResetStar();
  out << "reset-star: " << StarManager::cacheKeyIsNoShowed << " " << before << " -> "
      << store.GetInt(StarManager::cacheKeyIsNoShowed, 0) << " (the rating prompt may show again)\n";
  return 0;
}

// The table is built on the first call, so Set works even from another file's static initialiser.
// It is returned by reference so that changes last.
std::map<std::string, DevCommands::Command>& Commands() {
  static std::map<std::string, DevCommands::Command> commands = {
      {"clear-cache", ClearCache},
      {"add-100-money", Add100Money},
      {"open-all-levels", OpenAllLevels},
      {"reset-star", ResetStar},
  };
  return commands;
}

}  // namespace

bool DevCommands::Set(const std::string& name, Command command) {
  // Indexing adds a new name or overwrites an existing one; the result is true in both cases.
  Commands()[name] = std::move(command);
  return true;
}

int DevCommands::Run(const std::string& name, std::ostream& out) {
  // Uses find, because indexing would add an empty command under the unknown name. The code 2 sets
  // this case apart from the 1 a built-in gives on failure.
  auto it = Commands().find(name);
  if (it == Commands().end()) {
    out << "unknown developer command \"" << name << "\"; known:";
    for (const auto& n : Names()) out << " " << n;
    out << "\n";
    return 2;
  }
  return it->second(out);
}

std::vector<std::string> DevCommands::Names() {
  std::vector<std::string> names;
  // The map is ordered by key, so the names come out sorted: add-100-money first and reset-star
  // last among the built-ins.
  for (const auto& [n, c] : Commands()) names.push_back(n);
  return names;
}
