/*
 * Holds one callable for each StartupStep in an array indexed by the enum's value. Registrars fill
 * it through Set during static initialisation, and the entry later calls Run slot by slot.
 */
#include "game/shell/StartupSteps.h"

#include <array>

#include "engine/core/Log.h"

namespace {
// Function-local so that the array is built on first use. Registrars in other source files may run
// before this file's own globals are initialised.
std::array<StartupSteps::Step, static_cast<int>(StartupStep::Count)>& Slots() {
  static std::array<StartupSteps::Step, static_cast<int>(StartupStep::Count)> slots;
  return slots;
}
// Count is the array's size and not a slot: values 0 to 7 pass, while 8 would index past the end.
bool Valid(StartupStep s) { return static_cast<int>(s) >= 0 && s < StartupStep::Count; }
}  // namespace

bool StartupSteps::Set(StartupStep slot, Step step) {
  if (!Valid(slot)) return false;
  // A second Set on the same slot replaces the first step.
  Slots()[static_cast<int>(slot)] = std::move(step);
  return true;
}

bool StartupSteps::Has(StartupStep slot) { return Valid(slot) && static_cast<bool>(Slots()[static_cast<int>(slot)]); }

StartupSteps::Step StartupSteps::Get(StartupStep slot) {
  return Valid(slot) ? Slots()[static_cast<int>(slot)] : Step();
}

void StartupSteps::Run(StartupStep slot, ProjectEntry& entry) {
  // Has is also false for an out-of-range slot, so the call below meets neither a bad index nor an
  // empty function.
  if (!Has(slot)) {
    eng::Log::Info(std::string("start-up: ") + Name(slot) + " is not part of this build yet");
    return;
  }
  Slots()[static_cast<int>(slot)](entry);
}

const char* StartupSteps::Name(StartupStep slot) {
  switch (slot) {
    case StartupStep::UIManager: return "UIManager";
    case StartupStep::ShakeManager: return "ShakeManager";
    case StartupStep::EmojiSupport: return "EmojiSupport";
    case StartupStep::AdsManager: return "AdsManager";
    case StartupStep::MainWindow: return "MainWindow";
    case StartupStep::InterpolateNewWrap: return "InterpolateNewWrap";
    case StartupStep::HideStarWindow: return "HideStarWindow";
    case StartupStep::StarManager: return "StarManager";
    case StartupStep::Count: break;
  }
  return "?";
}
