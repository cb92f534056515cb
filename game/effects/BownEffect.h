#pragma once
// Marker on every pooled explosion: the id it was handed out under, so it can find its way back to
// the right pool. Play and the creation hook are extension points and do nothing here.
#include "engine/core/Component.h"

class BownEffect : public eng::Component {
 public:
  int id = 0;

  void Fields(eng::FieldVisitor& v) override;
  virtual void Play(int depth) {}
  void Awake() override {}
};
