#pragma once
// The hint button's badge: the coin badge while the wallet holds a coin, else the video badge;
// neither while the next hint costs nothing (a paid hint on show or kept for the level).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GameTipBtn : public eng::Component {
 public:
  eng::Ref<eng::GameObject> count;  // coin badge
  eng::Ref<eng::GameObject> video;  // video badge

  void Fields(eng::FieldVisitor& v) override;
  void Fresh(bool free = false);
};
