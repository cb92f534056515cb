/*
 * Routes each frame and fixed step to the playing or the stopped hook, reading the referenced
 * game's status afresh every time.
 */
#include "game/shell/GameElement.h"

#include "engine/core/ComponentRegistry.h"

ENG_REGISTER_COMPONENT(GameElement)

void GameElement::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("game", game);
}

bool GameElement::isGaming() const {
  const KelGame* g = game.get();
  return g == nullptr || g->status == KelGame::GameStatus::Gaming;
}

// Not the opposite of isGaming: in UnStart and Over both are false.
bool GameElement::isStop() const {
  const KelGame* g = game.get();
  return g != nullptr && g->status == KelGame::GameStatus::Stop;
}

void GameElement::Update() {
  if (isGaming()) DoUpdate();
  else DoUpdateWhenStop();
}

void GameElement::FixedUpdate() {
  if (isGaming()) DoFixedUpdate();
  else DoFixedUpdateWhenStop();
}
