/*
 * Brings the game up from outside and reports on it: ZemloStart loads the settings and then the
 * first scene, RunDevCommand runs one command without a scene, and ZemloDumpGame reads the live
 * managers. The scene's root is shared through SceneRoot, which ZemloStart fills and
 * ZemloSceneRoot reads.
 */
#include "game/root/ZemloStart.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/ModelManager.h"
#include "game/services/MoneyManager.h"
#include "game/root/DevCommands.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameStateDump.h"
#include "game/root/ZemloEntry.h"

namespace {
eng::Ref<eng::GameObject>& SceneRoot() {
  static eng::Ref<eng::GameObject> root;
  return root;
}

bool LoadSettings(const std::filesystem::path& file) {
  return file.empty() ? GameSettings::LoadDefault() : GameSettings::Load(file);
}
}  // namespace

bool ZemloStart(const ZemloStartOptions& options) {
  // The settings come before the scene, because instantiating the scene already sets the entry's
  // start-up going.
  if (!LoadSettings(options.settingsFile)) {
    eng::Log::Error("start: stopped, the game's settings could not be read");
    return false;
  }
  // Of the images the start-up loads (the first scene's, the menu's, the car templates'), those the
  // first frame draws decode side by side just before it, and the rest after it.
  eng::Resources::BeginDecodeBatch();
  auto prefab = eng::Resources::Load<eng::Prefab>(options.scene);
  // A prefab that failed to load, or that has no root, gives a null root here; the error is told
  // only after the decode batch is closed.
  eng::GameObject* root = prefab && prefab->root() ? eng::Instantiate(prefab->root(), nullptr) : nullptr;
  // Stands before the checks below so that a failed load also closes the batch opened above.
  eng::Resources::EndDecodeBatchWhenShown();
  if (!prefab || prefab->root() == nullptr) {
    eng::Log::Error("start: stopped, the first scene \"" + options.scene + "\" is missing or broken");
    return false;
  }
  SceneRoot() = root;
  if (root == nullptr || root->GetComponentInChildren<ZemloEntry>(true) == nullptr) {
    eng::Log::Error("start: stopped, the first scene \"" + options.scene + "\" has no ZemloEntry");
    return false;
  }
  return true;
}

eng::GameObject* ZemloSceneRoot() { return SceneRoot().get(); }

int RunDevCommand(const std::string& cmd, std::ostream& out, const std::filesystem::path& settingsFile) {
  if (!LoadSettings(settingsFile)) {
    out << cmd << ": the game's settings could not be read\n";
    return 1;
  }
  // The command's own result becomes the exit code; unreadable settings give 1 before any command
  // runs.
  return DevCommands::Run(cmd, out);
}

void ZemloDumpGame(nlohmann::json& game) {
  if (!game.is_object()) game = nlohmann::json::object();
  // With no MoneyManager made yet the dump says 0 coins, and inst() is not called.
  game["coins"] = MoneyManager::exists() ? MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1) : 0;
  if (eng::Engine* e = eng::Engine::Current()) {
    game["saving"] = e->store().IsPersistent();
    game["storeProblem"] = e->store().Problem();
  }
  if (ModelManager::exists()) {
    // Only the value 1 counts as passed, so 1, 0, 1, 2 gives 2. Without a ModelManager the key is
    // left out instead of being 0.
    int passed = 0;
    for (int v : ModelManager::inst().PassDatas()) passed += v == 1 ? 1 : 0;
    game["passedLevels"] = passed;
  }
  game["firstPlay"] = ZemloEntry::inst != nullptr && ZemloEntry::inst->isFirstPlayGame();
  // What the game last put on the clipboard.
  game["copied"] = eng::Device().CopiedText();
  // Then what each part of the game registered.
  GameStateDump::Write(game);
}
