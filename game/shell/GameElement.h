#pragma once
// Base of every component that belongs to a game: each frame and fixed step it runs its normal hooks
// while its game is being played (or when it has no game), and its stop-time hooks otherwise
// (UnStart, Stop and Over alike).
#include "engine/core/Component.h"
#include "game/shell/KelGame.h"

class GameElement : public eng::Component {
 public:
  eng::Ref<KelGame> game;

  void Fields(eng::FieldVisitor& v) override;
  bool isGaming() const;
  bool isStop() const;

  void Update() override;
  void FixedUpdate() override;

 protected:
  virtual void DoUpdate() {}
  virtual void DoUpdateWhenStop() {}
  virtual void DoFixedUpdate() {}
  virtual void DoFixedUpdateWhenStop() {}
};
