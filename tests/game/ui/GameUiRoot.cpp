/*
 * Sets up the user interface for tests and plays pointer input into it. Input is pushed into a
 * queue and takes effect when the next engine frame runs, so the tap and drag helpers run a frame
 * after each pointer event. They need a root built by BuildGameUiRoot, which creates the event
 * system and hooks it to the engine.
 */
#include "tests/game/ui/GameUiRoot.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/services/LanguageManager.h"
#include "game/shell/GameSettings.h"
#include "game/ui/window/UIManager.h"
#include "tests/support/EngineFixture.h"

namespace test {

void BuildGameUiRoot(eng::Engine& engine, int width, int height) {
  GameSettingsValues settings;
  settings.productName = "Zemlo";
  settings.packageName = "com.example.zemlo";
  GameSettings::Set(settings);
  eng::Input::Reset();
  eng::Input::SetScreenSize(width, height);
  eng::Resources::SetRoot(SourceResources());
  eng::GameObject::Create("uicamera")->AddComponent<eng::Camera>();
  UIManager::inst().Init();
  // A failed ASSERT leaves just this function; the calling test goes on unless it checks for a
  // fatal failure itself.
  ASSERT_TRUE(UIManager::inst().root) << "the UI root did not build";
  eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
  // As in the app: the backend queues the frame's input, then the event system reads it.
  engine.SetInputHook([] { eng::EventSystem::ProcessCurrent(); });
}

// The smaller setup: it starts the language service but has no settings, event system or input
// hook, so it suits tests that send no pointer input.
void BuildUiShell(int width, int height) {
  eng::Resources::SetRoot(SourceResources());
  eng::Input::SetScreenSize(width, height);
  eng::GameObject::Create("uicamera")->AddComponent<eng::Camera>();
  UIManager::inst().Init();
  LanguageManager::inst().Init();
}

void TapObject(eng::Engine& engine, eng::GameObject* go) {
  ASSERT_NE(go, nullptr);
  eng::Canvas* canvas = eng::Canvas::RootOf(go);
  ASSERT_NE(canvas, nullptr);
  // Taken once, before the press, so press and release hit the same point even if the object moves
  // in between.
  const glm::vec2 at = canvas->WorldToScreenPoint(go->transform()->position());
  eng::Input::PushPointer({0, eng::PointerPhase::Down, at});
  engine.Frame(1.0 / 60.0);
  eng::Input::PushPointer({0, eng::PointerPhase::Up, at});
  engine.Frame(1.0 / 60.0);
}

void DragAlong(eng::Engine& engine, const eng::ScriptPlayer::DragPath& path, int moves) {
  eng::Input::PushPointer({0, eng::PointerPhase::Down, path.from});
  engine.Frame(1.0 / 60.0);
  for (int i = 1; i <= moves; ++i) {
    // Runs from 1/moves to 1: four moves give 0.25, 0.5, 0.75 and 1, so the last move already sits
    // on the end point. With moves at 0 the loop is skipped and nothing is divided.
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    eng::Input::PushPointer({0, eng::PointerPhase::Move, path.from + (path.to - path.from) * t});
    engine.Frame(1.0 / 60.0);
  }
  eng::Input::PushPointer({0, eng::PointerPhase::Up, path.to});
  engine.Frame(1.0 / 60.0);
}

}  // namespace test
