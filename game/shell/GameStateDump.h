#pragma once
// The "game" object of the state dump (--dump-state). Built in: "coins" (the Money1 balance) and
// "firstPlay" (ZemloEntry::isFirstPlayGame). Other subsystems add their keys with Set, from their
// Init (a key set again replaces the earlier writer). Writers are reset with the process state.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class GameStateDump {
 public:
  using Writer = std::function<void(nlohmann::json& value)>;
  static void Set(const std::string& key, Writer writer);
  static void Write(nlohmann::json& game);
};
