/*
 * Ties the scene's entry component to the start-up list, the wallet and the developer commands.
 * Startup hands this entry to RunStartup, and DoSave passes the save on to MoneyManager. The three
 * developer operations each run one DevCommands command by name, whose output goes to the log.
 */
#include "game/root/ZemloEntry.h"

#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/root/DevCommands.h"
#include "game/root/Startup.h"
#include "game/services/MoneyManager.h"

ENG_REGISTER_COMPONENT(ZemloEntry)

ZemloEntry* ZemloEntry::inst = nullptr;

namespace {
// Initialising this constant is what registers the reset, which keeps inst from pointing at an
// entry of an earlier run.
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
const char* const ZemloEntry::kSetAsideText = "存档无法读取，已另行保留";

void ZemloEntry::BecomeRunning() {
  inst = this;
  SetRunning();
}

void ZemloEntry::Startup() { RunStartup(*this); }

void ZemloEntry::DoSave() { MoneyManager::inst().Save(); }

void ZemloEntry::ResetStar() { RunDev("reset-star"); }
void ZemloEntry::Add100Money() { RunDev("add-100-money"); }
void ZemloEntry::OpenAllCp() { RunDev("open-all-levels"); }
