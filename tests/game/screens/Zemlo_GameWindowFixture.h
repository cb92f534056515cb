#pragma once
// The puzzle screen as the player meets it: the real UI root on a phone-shaped screen, an event
// system fed from eng::Input by the frame's input hook as in the app, the shipped catalogue, the
// wallet, the language table and the simulated advertising SDK. Taps and drags are real pointer
// events at the screen pixels of the objects they aim at.
#include <string>
#include <vector>

#include "engine/platform/ScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

class MessageBox;
class Zemlo_GameWindow;

namespace test {

class GameWindowTest : public EngineTest {
 protected:
  void SetUp() override { SetUpScreen(1080, 2340); }
  void TearDown() override;
  void SetUpScreen(int width, int height);

  // ShowCp, then the frames of the button intro.
  Zemlo_GameWindow* Open(int level, bool help = false, bool helpExit = false);
  void SetCoins(int coins);
  int Coins() const;
  // Pointer down and up on the centre of the object.
  void Tap(eng::GameObject* go);
  void Tap(eng::Component* c);
  void Drag(const eng::ScriptPlayer::DragPath& path, int moves = 3);
  // Drags the stored solution of the level on show, move by move.
  void PlaySolution();
  // The message boxes and toasts up at the moment, newest last.
  std::vector<MessageBox*> OpenBoxes() const;
  std::vector<std::string> OpenToasts() const;
  bool Blocked() const;  // the input-blocking overlay is up

  Zemlo_GameWindow* win_ = nullptr;
};

}  // namespace test
