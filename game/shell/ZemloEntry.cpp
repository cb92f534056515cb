#include "game/shell/ZemloEntry.h"

#include <filesystem>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/ModelManager.h"
#include "game/services/LanguageManager.h"
#include "game/services/MoneyManager.h"
#include "game/services/SoundManager.h"
#include "game/shell/DevCommands.h"
#include "game/shell/GameSettings.h"
#include "game/shell/StartupSteps.h"
#include "game/ui/message/MessageBoxManager.h"

ENG_REGISTER_COMPONENT(ZemloEntry)

ZemloEntry* ZemloEntry::inst = nullptr;

namespace {
// Exists only for its initialiser, which registers the reset during static initialisation. Without
// it inst would keep the old entry's address after a process reset.
const bool kResetRegistered = [] {
  eng::RegisterProcessReset([] { ZemloEntry::inst = nullptr; });
  return true;
}();

void RunDev(const char* name) {
  std::ostringstream out;
  DevCommands::Run(name, out);
  eng::Log::Info(out.str());
}
}  // namespace

const char* const ZemloEntry::kNotSavingText = "无法保存进度，本次进度不会保留";

void ZemloEntry::Fields(eng::FieldVisitor& v) {
  ProjectEntry::Fields(v);
  v("starLvl", starLvl);
  v("starRate", starRate);
}

void ZemloEntry::DoInit() {
  ProjectEntry::DoInit();
  inst = this;
  StartupSteps::Run(StartupStep::EmojiSupport, *this);
  ModelManager::inst().Init();
  // A level passed ends the first play.
  ModelManager::inst().OnWinRecorded += [this](int) { SetPlayPass(); };
  StartupSteps::Run(StartupStep::AdsManager, *this);
  StartupSteps::Run(StartupStep::MainWindow, *this);

  auto& store = eng::Engine::Get().store();
  const std::string firstEntry = GameSettings::Key("_IsFirstEntry");
  // A store file that is there but could not be read is not a first launch: no second gift.
  std::error_code ec;
  const bool unreadable = !store.IsPersistent() && !store.File().empty() && std::filesystem::exists(store.File(), ec);
  if (store.GetInt(firstEntry, 0) == 0 && !unreadable) {
    store.SetInt(firstEntry, 1);
    MoneyManager::inst().AddMoney(1, MoneyManager::MoneyType::Money1);
    MoneyManager::inst().Save();
  }
  isFirstPlayGame(store.GetInt(GameSettings::Key("_IsFirstGame"), 0) == 0);
  // A player whose data folder cannot be written (read-only, full, in use by another copy) still
  // plays, and is told over the menu that this session's progress will not be kept.
  if (!store.IsPersistent() && !store.File().empty())
    MessageBoxManager::inst().ShowMessageTip(LanguageManager::inst().GetTxt(kNotSavingText), 4);

  if (SoundManager* sound = SoundManager::inst()) {
    sound->IsOneToggle = true;
    sound->PlayBgm(SoundClassify::BGMType::BGM1);
  }
  StartupSteps::Run(StartupStep::InterpolateNewWrap, *this);
  StartupSteps::Run(StartupStep::HideStarWindow, *this);
  StartupSteps::Run(StartupStep::StarManager, *this);
}

void ZemloEntry::SetPlayPass() {
  // Later passes stop here, so the flag is written to the store just on the first one.
  if (!isFirstPlayGame_) return;
  isFirstPlayGame(false);
  eng::Engine::Get().store().SetInt(GameSettings::Key("_IsFirstGame"), 1);
}

void ZemloEntry::ResetStar() { RunDev("reset-star"); }
void ZemloEntry::Add100Money() { RunDev("add-100-money"); }
void ZemloEntry::OpenAllCp() { RunDev("open-all-levels"); }
