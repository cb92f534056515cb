/*
 * Starts the whole game through ZemloStart and lets tests drive it with input events that the
 * engine's hook hands to the event system every frame. Start fills menu_, which OpenLevelSelect
 * needs, so it has to come first. Relaunch discards the engine and the process state, then runs
 * Start again on the same data folder, so a test can see what was really stored.
 */
#include "tests/game/screens/Zemlo_MainWindowFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_MainWindow.h"
#include "game/shell/GameStateDump.h"
#include "game/root/ZemloStart.h"
#include "tests/game/ui/GameUiRoot.h"

namespace test {

void MenuTest::SetUp() { EngineTest::SetUp(); }

void MenuTest::TearDown() {
  eng::Input::Reset();
  EngineTest::TearDown();
}

// The callback runs once the engine and its store exist but before ZemloStart, so the start-up
// already finds whatever it wrote.
void MenuTest::Start(const std::function<void()>& before) {
  eng::Input::Reset();
  eng::Input::SetScreenSize(screenWidth_, screenHeight_);
  eng::Resources::SetRoot(SourceResources());
  engine().SetInputHook([] {
    eng::Input::BeginFrame();
    eng::EventSystem::ProcessCurrent();
  });
  if (before) before();
  ASSERT_TRUE(ZemloStart()) << ::testing::PrintToString(log_->Errors());
  RunFrames(2);
  menu_ = Zemlo_MainWindow::inst();
  ASSERT_NE(menu_, nullptr);
}

// Windows and singletons obtained before this call must be fetched again; menu_ is renewed by
// Start.
void MenuTest::Relaunch(const std::function<void()>& before) {
  engine_.reset();
  log_.reset();
  eng::ResetProcessState();
  eng::Log::SetDefaultSinkEnabled(false);
  log_ = std::make_unique<LogCapture>();
  engine_ = std::make_unique<eng::Engine>();
  engine_->SetDataDir(dataDir_);
  Start(before);
}

// StorePassed(2, 3) writes "1|1|0|". A passed count above levels just gives all ones.
void MenuTest::StorePassed(int passed, int levels) {
  std::string record;
  for (int i = 0; i < levels; ++i) record += i < passed ? "1|" : "0|";
  engine().store().SetString("Zemlo_record", record);
}

void MenuTest::Tap(eng::GameObject* go) {
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(go->activeInHierarchy()) << go->name();
  TapObject(engine(), go);
}

void MenuTest::Tap(eng::Component* c) {
  ASSERT_NE(c, nullptr);
  Tap(c->gameObject());
}

void MenuTest::Back() {
  eng::Input::PushKey(eng::KeyInput::Back);
  RunFrames(1);
}

// A dump without the key yields "<no key>", which cannot be mistaken for the empty name.
std::string MenuTest::Top() const {
  nlohmann::json game = nlohmann::json::object();
  GameStateDump::Write(game);
  return game.value("window", std::string("<no key>"));
}

Zemlo_CPWindow* MenuTest::OpenLevelSelect() {
  Tap(menu_->btn_start.get());
  RunSeconds(0.6);
  return Zemlo_CPWindow::exists() ? Zemlo_CPWindow::inst() : nullptr;
}

}  // namespace test
