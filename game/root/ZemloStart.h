#pragma once
// The game's entry points for app/:
//   ZemloStart      reads the settings, then instantiates the first scene, whose entry component
//                   runs the start-up sequence. False (after one error line) when the settings file
//                   is missing or malformed or the scene cannot be loaded; nothing is started then.
//   RunDevCommand   a developer command against the player's store (see DevCommands); reads the
//                   settings first. Returns the process exit code.
//   ZemloDumpGame   fills the "game" object of the state dump.
// Both need a running eng::Engine with its data folder and the resources root set.
#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class GameObject;
}

struct ZemloStartOptions {
  std::filesystem::path settingsFile;  // empty: settings.json under the resources root
  std::string scene = "Scenes/Main";   // the first scene's prefab
};

bool ZemloStart(const ZemloStartOptions& options = {});
// The scene object ZemloStart made (null before, or after a failed start).
eng::GameObject* ZemloSceneRoot();
int RunDevCommand(const std::string& cmd, std::ostream& out, const std::filesystem::path& settingsFile = {});
void ZemloDumpGame(nlohmann::json& game);
