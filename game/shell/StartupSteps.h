#pragma once
// Places in the start-up sequence for managers built outside this folder. The entry runs its own
// steps in order and, between them, each slot below; a subsystem fills its slot once (a registrar
// in the manager's source file: ZEMLO_STARTUP_STEP(StartupStep::UIManager, [](ProjectEntry&) {
// UIManager::inst().Init(); })). An empty slot is skipped with an info line. Slots are wiring, not
// state: a process reset keeps them.
//
// The full order (slots marked *):
//   ProjectEntry: frame rate; ThreadAsynManager; *UIManager; SoundManager.Init(false); *ShakeManager;
//                 MoneyManager; LanguageManager; ErrorCatch (test builds); DoInit
//   ZemloEntry::DoInit: inst; *EmojiSupport; ModelManager; *AdsManager; *MainWindow; first-launch
//                 coin; first-play flag; one sound switch; music BGM1; *InterpolateNewWrap;
//                 *HideStarWindow; *StarManager
#include <functional>

class ProjectEntry;

enum class StartupStep : int {
  UIManager,           // UI root, window parent, design size, transitions, message layer
  ShakeManager,        // reads the vibration switch
  EmojiSupport,        // the emoji component's isSupportEmoji = platform != TapTap
  AdsManager,          // AdsManager.Init(Admob, isChildren false, isTest false)
  MainWindow,          // shows Zemlo_MainWindow
  InterpolateNewWrap,  // cross-promotion catalogue, with the store flavour as an int
  HideStarWindow,      // hides (and so creates) the rating window StarUI
  StarManager,         // StarManager.Init(hasShare true, the rating window, showRate starRate)
  Count
};

class StartupSteps {
 public:
  using Step = std::function<void(ProjectEntry& entry)>;
  static bool Set(StartupStep slot, Step step);
  static bool Has(StartupStep slot);
  // The step in a slot (empty when none), so that a caller can wrap it and put it back.
  static Step Get(StartupStep slot);
  static void Run(StartupStep slot, ProjectEntry& entry);
  static const char* Name(StartupStep slot);
};

#define ZEMLO_STARTUP_CONCAT2(a, b) a##b
#define ZEMLO_STARTUP_CONCAT(a, b) ZEMLO_STARTUP_CONCAT2(a, b)
#define ZEMLO_STARTUP_STEP(Slot, Fn) \
  namespace {                        \
  [[maybe_unused]] const bool ZEMLO_STARTUP_CONCAT(startupStep_, __LINE__) = ::StartupSteps::Set(Slot, Fn); \
  }
