/*
 * Fills a JSON object with values read from the running managers, then lets registered writers add
 * their own. Writers run last, so one registered under a built-in key replaces that value.
 */
#include "game/shell/GameStateDump.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/ModelManager.h"
#include "game/services/MoneyManager.h"
#include "game/shell/ZemloEntry.h"

namespace {
std::map<std::string, GameStateDump::Writer>& Writers() {
  static std::map<std::string, GameStateDump::Writer> writers;
  // Registers once a reset hook that drops the writers, along with whatever they captured.
  static const bool registered = [] {
    eng::RegisterProcessReset([] { Writers().clear(); });
    return true;
  }();
  (void)registered;
  return writers;
}
}  // namespace

void GameStateDump::Set(const std::string& key, Writer writer) { Writers()[key] = std::move(writer); }

void GameStateDump::Write(nlohmann::json& game) {
  // An existing object keeps its other keys; a value of another kind is replaced.
  if (!game.is_object()) game = nlohmann::json::object();
  // "coins" falls back to 0 without a wallet, whereas "passedLevels" is left out when there is no
  // model manager, and the two store keys when there is no engine.
  game["coins"] = MoneyManager::exists() ? MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1) : 0;
  if (eng::Engine* e = eng::Engine::Current()) {
    game["saving"] = e->store().IsPersistent();
    game["storeProblem"] = e->store().Problem();
  }
  if (ModelManager::exists()) {
    int passed = 0;
    for (int v : ModelManager::inst().PassDatas()) passed += v == 1 ? 1 : 0;
    game["passedLevels"] = passed;
  }
  game["firstPlay"] = ZemloEntry::inst != nullptr && ZemloEntry::inst->isFirstPlayGame();
  for (const auto& [key, writer] : Writers()) {
    // A writer that assigns nothing leaves null under its key.
    nlohmann::json value;
    writer(value);
    game[key] = std::move(value);
  }
}
