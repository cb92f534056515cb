#pragma once
// The keys of the state dump's "game" object (--dump-state) that the parts of the game add with
// Set, from their Init (a key set again replaces the earlier writer); Write writes them all. The
// composition root's ZemloDumpGame puts its own keys first ("coins", "saving", "passedLevels",
// "firstPlay"). Writers are reset with the process state.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class GameStateDump {
 public:
  using Writer = std::function<void(nlohmann::json& value)>;
  static void Set(const std::string& key, Writer writer);
  static void Write(nlohmann::json& game);
};
