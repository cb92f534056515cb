#pragma once
// The board as the player meets it: the real UI root on a tall phone screen (1080 x 2340 pixels,
// so screen pixels and design units differ), the real board prefab under its window root, an event
// system fed from eng::Input by the frame's input hook as the app does, and the shipped catalogue.
#include <optional>
#include <vector>

#include "engine/platform/ScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/ZemloGame.h"
#include "tests/support/EngineFixture.h"

namespace test {

class PuzzleScreenTest : public EngineTest {
 protected:
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 2340;

  void SetUp() override;
  void TearDown() override;
  // Loads level `index` of the catalogue in use, spawns its cars and starts the game, as the
  // puzzle screen does when it opens a level or moves on to the next one.
  void Open(int index);
  Car* CarAt(int index) const;
  // The cell the car's anchor stands on, rounded to the nearest cell.
  glm::vec3 CellOf(const Car* car) const;
  // A finger: down at `from`, `moves` even moves to `to`, one frame each, up at `to` a frame later.
  void Drag(const eng::ScriptPlayer::DragPath& path, int moves = 3);

  eng::GameObject* board_ = nullptr;
  ZemloGame* game_ = nullptr;
};

}  // namespace test
