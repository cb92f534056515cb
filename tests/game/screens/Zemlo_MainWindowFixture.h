#pragma once
// The whole game started as the app starts it (settings file, first scene, entry start-up), on a
// phone-sized screen, with the event system fed from eng::Input by the frame's input hook. Taps and
// the back key are real input events; progress can be put in the store before the start.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

class Zemlo_CPWindow;
class Zemlo_MainWindow;

namespace test {

class MenuTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the game; `before` runs against the fresh store first (stored progress, switches).
  void Start(const std::function<void()>& before = {});
  // A second launch on the same data folder.
  void Relaunch(const std::function<void()>& before = {});

  // Stores levels 0..passed-1 as passed, the way the progress store writes them.
  void StorePassed(int passed, int levels);
  void Tap(eng::GameObject* go);
  void Tap(eng::Component* c);
  void Back();
  // The class name of the window on top ("" with none).
  std::string Top() const;
  // Opens the level select from the menu's start button and lets its slide end.
  Zemlo_CPWindow* OpenLevelSelect();

  Zemlo_MainWindow* menu_ = nullptr;
  int screenWidth_ = 720;
  int screenHeight_ = 1280;
};

}  // namespace test
