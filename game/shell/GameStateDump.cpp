/*
 * Keeps named writer callbacks and runs them to fill the state dump, in key order rather than the
 * order they were set.
 */
#include "game/shell/GameStateDump.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessState.h"

namespace {
std::map<std::string, GameStateDump::Writer>& Writers() {
  static std::map<std::string, GameStateDump::Writer> writers;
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
  if (!game.is_object()) game = nlohmann::json::object();
  for (const auto& [key, writer] : Writers()) {
    // Each writer starts from a null value of its own; its result replaces an entry already in
    // game under that key.
    nlohmann::json value;
    writer(value);
    game[key] = std::move(value);
  }
}
