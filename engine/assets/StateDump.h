#pragma once
// The state dump (--dump-state, the script's "dump"): the scene's object trees under "scene", and
// whatever the game's subsystems add. A subsystem registers a writer once; writers run in order.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using StateWriter = std::function<void(nlohmann::json& dump)>;

// Returns an id for RemoveStateWriter. Writers are cleared by ResetProcessState.
int AddStateWriter(StateWriter writer);
void RemoveStateWriter(int id);

nlohmann::json DumpState();
bool WriteStateDump(const std::filesystem::path& file);

}  // namespace eng
